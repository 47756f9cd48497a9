#pragma once

#include "table/column_choice.h"
#include "table/table_reader.h"

#include <QDialog>
#include <QString>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QTableWidget;

// Shows the first rows of a table file as they will be added and lets the person change what was
// guessed: the encoding, the delimiter, whether the first row holds column names (and whether
// those become the category names), and the column each of the four fields takes. Reading takes
// a progress bar with Cancel when it lasts over half a second.
class ImportPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    // fieldNames name the four fields as the window shows them.
    ImportPreviewDialog(QWidget* parent, std::filesystem::path file, std::string bytes, const std::array<QString, 4>& fieldNames);

    // Reads the file with guessed settings; false, after saying why where it was refused, when
    // there is nothing to preview.
    bool ReadGuessed();

    // How long a reading lasts before its progress bar shows: half a second, so that a small file
    // reads without a flash of it; tests show it at once.
    static void SetProgressDelay(std::chrono::milliseconds delay);

    // The rows to add, as the person left the choices.
    std::vector<Record> Records() const;
    // The first row's names of the chosen columns, when the person chose to make them the
    // category names.
    std::optional<std::array<QString, 4>> CategoryNames() const;

private:
    void Reread();
    // The reading of the bytes with options; nothing when the person cancelled it.
    std::optional<TableReading> Read(const TableReadOptions& options);
    void ShowReading();
    void FillColumnChoices();
    void UpdatePreview();
    ColumnChoice Choice() const;
    bool NamesUsable() const;

    std::filesystem::path m_file;
    std::string m_bytes;
    std::array<QString, 4> m_fieldNames;
    std::optional<TableText> m_table;
    // The columns the person chose, kept while a reading has fewer.
    ColumnChoice m_choice = kFirstFourColumns;
    QComboBox* m_encoding;
    QComboBox* m_delimiter;
    QCheckBox* m_firstRowNames;
    QCheckBox* m_namesAsCategories;
    std::array<QComboBox*, 4> m_columns {};
    QLabel* m_leftOut;
    QLabel* m_rowCount;
    QTableWidget* m_preview;
    QLabel* m_problem;
    QDialogButtonBox* m_buttons;
};
