/*
 * Turns the diff of two texts into a flat list of rows and serves it to a Qt view as a read-only
 * table. preview_DiffRows walks the hunks and numbers the lines of both sides, pubSetRows stores
 * such a list and measures its widest line, and data answers a view's requests from a row's kind
 * and the column. Row text stays in bytes until data decodes it. The width measured on those bytes
 * still fits the shown text, because winansi_ToQString makes one character from one byte.
 */
#include "wizard/PreviewDiffModel.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

#include "support/UnifiedDiff.h"
#include "wizard/WinAnsi.h"

namespace {

// Tabs stop every 4 columns, as in the VB editor.
constexpr int kTabWidth = 4;

// Light enough that black text stays easy to read; the gutters a shade darker.
const QColor kAddedLine(0xe6, 0xff, 0xec);
const QColor kAddedGutter(0xcc, 0xff, 0xd8);
const QColor kRemovedLine(0xff, 0xeb, 0xe9);
const QColor kRemovedGutter(0xff, 0xd7, 0xd5);
const QColor kHunkLine(0xdd, 0xf4, 0xff);
const QColor kHunkText(0x44, 0x55, 0x66);
const QColor kLineText(0x1f, 0x23, 0x28);
const QColor kNumberText(0x6e, 0x77, 0x81);

// The line's bytes without LF and the CR before it.
std::string prisLineBytes(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return std::string(text);
}

int prinColumns(const std::string& text) {
  int nColumns = 0;
  for (const char c : text)
    nColumns = c == '\t' ? (nColumns / kTabWidth + 1) * kTabWidth : nColumns + 1;
  return nColumns;
}

QString priExpandTabs(const QString& text) {
  if (!text.contains('\t')) return text;
  QString expanded;
  for (const QChar c : text) {
    if (c != '\t') {
      expanded += c;
      continue;
    }
    // At least one space is added: a tab at column 4 gives 4 - 0 = 4 spaces, one at column 7 gives
    // 1.
    expanded += QString(kTabWidth - static_cast<int>(expanded.size() % kTabWidth), ' ');
  }
  return expanded;
}

// The mark diff gives the line, so that the kind shows without its colour too.
QString prisMark(DiffRowKind kind) {
  switch (kind) {
    case DiffRowKind::Added:
      return "+";
    case DiffRowKind::Removed:
      return "-";
    case DiffRowKind::Context:
      return " ";
    default:
      return {};
  }
}

QVariant priBackground(DiffRowKind kind, bool tfGutter) {
  switch (kind) {
    case DiffRowKind::Added:
      return QBrush(tfGutter ? kAddedGutter : kAddedLine);
    case DiffRowKind::Removed:
      return QBrush(tfGutter ? kRemovedGutter : kRemovedLine);
    case DiffRowKind::Hunk:
      return QBrush(kHunkLine);
    default:
      // An invalid QVariant leaves the view to use its own background, here for context and note
      // rows.
      return {};
  }
}

QVariant priForeground(DiffRowKind kind, bool tfGutter) {
  // The gutter is tested first, so the number columns keep one text colour on all kinds of row.
  if (tfGutter || kind == DiffRowKind::Note) return QBrush(kNumberText);
  if (kind == DiffRowKind::Hunk) return QBrush(kHunkText);
  // On coloured rows the text keeps a dark colour whatever the palette.
  if (kind == DiffRowKind::Added || kind == DiffRowKind::Removed) return QBrush(kLineText);
  return {};
}

}  // namespace

std::vector<DiffRow> preview_DiffRows(const std::optional<std::string>& before,
                                      const std::string& after) {
  std::vector<DiffRow> rows;
  for (const DiffHunk& hunk : diff_Hunks(before, after)) {
    rows.push_back({DiffRowKind::Hunk, 0, 0, diff_sHunkHeader(hunk)});
    // Both counters start at the hunk's first lines, and a line moves on just the sides it belongs
    // to. From 10 and 10, the marks space, -, +, space give 10/10, 11/0, 0/11 and 12/12.
    int nOld = hunk.nOldFirst;
    int nNew = hunk.nNewFirst;
    for (const DiffLine& line : hunk.lines) {
      DiffRow row{DiffRowKind::Context, 0, 0, prisLineBytes(line.text)};
      if (line.cMark != '+') row.nOld = nOld++;
      if (line.cMark != '-') row.nNew = nNew++;
      if (line.cMark == '+') row.kind = DiffRowKind::Added;
      if (line.cMark == '-') row.kind = DiffRowKind::Removed;
      rows.push_back(std::move(row));
      // The test uses the diff's own text, since the row's copy has already lost its line end. The
      // note has no line numbers, so its gutter stays blank.
      if (line.text.empty() || line.text.back() != '\n') {
        rows.push_back({DiffRowKind::Note, 0, 0, "\\ No newline at end of file"});
      }
    }
  }
  return rows;
}

void PreviewDiffModel::pubSetRows(std::vector<DiffRow> rows) {
  beginResetModel();
  m_rows = std::move(rows);
  // Starts again from 0 so that a narrower diff can shrink the width. It is computed before
  // endResetModel, when views ask the model again.
  m_nWidestLine = 0;
  for (const DiffRow& row : m_rows) {
    m_nWidestLine = std::max(m_nWidestLine,
                             static_cast<int>(prisMark(row.kind).size()) + prinColumns(row.text));
  }
  endResetModel();
}

int PreviewDiffModel::rowCount(const QModelIndex& parent) const {
  // The table is flat, so a valid parent, which is a cell, has no children.
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PreviewDiffModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant PreviewDiffModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const DiffRow& row = m_rows[static_cast<std::size_t>(index.row())];
  const bool tfGutter = index.column() != kTextColumn;
  switch (role) {
    case Qt::DisplayRole:
      // Tabs are expanded before the mark is put in front, so the stops count from the line's own
      // first column and the mark shifts all of them alike.
      if (!tfGutter) return prisMark(row.kind) + priExpandTabs(winansi_ToQString(row.text));
      if (row.kind == DiffRowKind::Hunk) return QString("...");
      // A 0 means that this side lacks the line; the cell then falls through to the empty value.
      if (index.column() == kOldColumn && row.nOld > 0) return row.nOld;
      if (index.column() == kNewColumn && row.nNew > 0) return row.nNew;
      return {};
    case Qt::BackgroundRole:
      return priBackground(row.kind, tfGutter);
    case Qt::ForegroundRole:
      return priForeground(row.kind, tfGutter);
    case Qt::TextAlignmentRole:
      return tfGutter ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}
