#pragma once
// The rows of one file's diff as the preview window shows them: hunk headers, kept, removed
// and added lines with the line numbers of both sides, coloured as diff viewers colour them.
// The lines are the module's bytes; they are decoded for display only.

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

enum class DiffRowKind { Hunk, Context, Removed, Added, Note };

// One row: for lines, their numbers in the old and new text (0 where the side has none) and
// their bytes without the line end; for a hunk its "@@ ... @@" header; for a note its text.
struct DiffRow {
  DiffRowKind kind = DiffRowKind::Context;
  int nOld = 0;
  int nNew = 0;
  std::string text;
};

// The rows of the diff that turns before (none: a new file) into after.
[[nodiscard]] std::vector<DiffRow> preview_DiffRows(const std::optional<std::string>& before,
                                                    const std::string& after);

// Columns: the old line number, the new one, the line.
class PreviewDiffModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kOldColumn = 0, kNewColumn = 1, kTextColumn = 2, kColumns = 3 };

  using QAbstractTableModel::QAbstractTableModel;

  void pubSetRows(std::vector<DiffRow> rows);
  [[nodiscard]] const std::vector<DiffRow>& rows() const { return m_rows; }
  // The widest line in characters, tabs expanded: the text column's width in a fixed font.
  [[nodiscard]] int nWidestLine() const { return m_nWidestLine; }

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<DiffRow> m_rows;
  int m_nWidestLine = 0;
};
