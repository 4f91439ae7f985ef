/*
 * Maps error numbers to registered explanations, held in two parallel vectors that are searched in
 * order. ErrorTable is the entry for both registering and looking up; text is input for the first
 * and both input and output for the second. Failures are caught there and shown as an internal
 * error.
 */
#include <string>
#include <vector>

#include "platform/VbError.h"
#include "rigerr/modRigErr.h"

namespace {

constexpr int kRoomStep = 40;
constexpr int kMaxCount = 32767;  // the count is 16-bit

// Registered explanations, indices 1..nCount; index 0 is never used.
struct Table {
  int nCount = 0;
  std::vector<std::int32_t> numbers;
  std::vector<std::string> texts;
};

Table table;

void priCreateIfEmpty() {
  if (table.nCount != 0) return;
  table.numbers.assign(kRoomStep + 1, 0);
  table.texts.assign(kRoomStep + 1, std::string());
}

// Index of the number among entries 1..count; 0 when absent.
int prinFind(std::int32_t number) {
  for (int i = 1; i <= table.nCount; ++i) {
    if (table.numbers[i] == number) return i;
  }
  return 0;
}

void priRegister(std::int32_t number, const std::string& text) {
  if (number < 0) table.nCount = 0;
  priCreateIfEmpty();
  // A negative number has done its work by emptying the table, and 0 is not accepted as a key, so
  // neither is stored.
  if (number <= 0) return;
  const int nFound = prinFind(number);
  if (nFound > 0) {
    table.texts[nFound] = text;
    return;
  }
  if (table.nCount >= kMaxCount) vb::raise(vb::kErrOverflow);
  const int nCount = table.nCount + 1;
  // The 41st entry meets 41 slots, index 0 included, and grows both vectors to 81.
  if (nCount >= static_cast<int>(table.numbers.size())) {
    table.numbers.resize(table.numbers.size() + kRoomStep);
    table.texts.resize(table.texts.size() + kRoomStep);
  }
  table.numbers[nCount] = number;
  table.texts[nCount] = text;
  table.nCount = nCount;
}

void priLookUp(std::int32_t number, std::string& text) {
  priCreateIfEmpty();
  const int nFound = prinFind(number);
  // An explanation registered as empty leaves the caller's text alone.
  if (nFound > 0 && !table.texts[nFound].empty()) text = table.texts[nFound];
  if (text.empty()) text = "<none>";
}

}  // namespace

void ErrorTable(std::int16_t op, std::int32_t number, std::string& text) {
  try {
    if (op == 1) {
      priRegister(number, text);
    } else if (op == 2) {
      priLookUp(number, text);
    }
  } catch (...) {
    vb::VbError err = vb::fromCurrentException();
    ShowInternalError(err.number(), err.description(), "ErrorTable", -1, "", "", "");
  }
}

void ExplainError(std::int32_t number, const std::string& text) {
  std::string sText = text;
  ErrorTable(1, number, sText);
}
