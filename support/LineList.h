#pragma once
// A 1-based, growable list of text lines; element 0 is never used and an empty list has
// upper bound 0. Counts and line numbers keep the 16-bit limits of the original design:
// a list beyond 32767 lines or a line beyond 32767 characters raises 6 "Overflow".

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/VbError.h"

inline constexpr int kMaxLines = 32767;
inline constexpr int kMaxTextLength = 32767;

// Raises 6 "Overflow" when the text is longer than a 16-bit length allows.
inline void text_CheckLength(const std::string& text) {
  if (text.size() > static_cast<std::size_t>(kMaxTextLength)) vb::raise(vb::kErrOverflow);
}

class LineList {
  static constexpr std::size_t kInitialRoom = 16;

 public:
  // Most lists are a block's few lines: room for them comes with the list, in one piece.
  LineList() {
    lines_.reserve(kInitialRoom);
    lines_.emplace_back();
  }
  LineList(std::initializer_list<std::string> lines) : lines_(1) {
    for (const auto& line : lines) append(line);
  }

  [[nodiscard]] int ubound() const noexcept { return static_cast<int>(lines_.size()) - 1; }
  [[nodiscard]] bool empty() const noexcept { return lines_.size() == 1; }

  // Lines 1..ubound(); 0 is valid and always empty. Out of range raises 9.
  [[nodiscard]] const std::string& operator[](int i) const { return lines_.at(index(i)); }
  [[nodiscard]] std::string& operator[](int i) { return lines_.at(index(i)); }

  void set(int i, std::string text) {
    text_CheckLength(text);
    (*this)[i] = std::move(text);
  }
  void append(std::string text) {
    text_CheckLength(text);
    if (ubound() >= kMaxLines) vb::raise(vb::kErrOverflow);
    lines_.push_back(std::move(text));
  }
  // New upper bound; new lines are empty, lines beyond it dropped.
  void resize(int newUbound) {
    if (newUbound > kMaxLines) vb::raise(vb::kErrOverflow);
    if (newUbound < 0) vb::raise(vb::kErrSubscript);
    lines_.resize(static_cast<std::size_t>(newUbound) + 1);
  }
  void clear() noexcept { lines_.assign(1, std::string()); }
  // Room for lines 1..nUbound without growing again.
  void reserve(int nUbound) { lines_.reserve(static_cast<std::size_t>(nUbound) + 1); }

  // Lines 1..ubound() as a vector (element 0 left out).
  [[nodiscard]] std::vector<std::string> toVector() const {
    return {lines_.begin() + 1, lines_.end()};
  }
  [[nodiscard]] static LineList fromVector(const std::vector<std::string>& lines) {
    LineList list;
    for (const auto& line : lines) list.append(line);
    return list;
  }

  auto begin() const noexcept { return lines_.begin() + 1; }
  auto end() const noexcept { return lines_.end(); }
  auto begin() noexcept { return lines_.begin() + 1; }
  auto end() noexcept { return lines_.end(); }

  friend bool operator==(const LineList&, const LineList&) = default;

 private:
  [[nodiscard]] std::size_t index(int i) const {
    if (i < 0 || i > ubound()) vb::raise(vb::kErrSubscript);
    return static_cast<std::size_t>(i);
  }
  std::vector<std::string> lines_;
};
