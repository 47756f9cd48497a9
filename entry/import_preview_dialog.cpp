/*
 * Shows a CSV's bytes as a table before they are imported, and lets the person change the
 * encoding, the delimiter, whether the first row holds names, and which column fills each of the
 * four fields. ReadGuessed runs first: it reads with default options and sets the controls from
 * what the reading found. Changing the encoding or delimiter reads the bytes again through Read,
 * which shows a cancellable progress dialog; other changes only refill the column choices or the
 * ten-row preview. m_table holds the last good reading, and Records and CategoryNames take their
 * rows from it with the current column choice.
 */
#include "import_preview_dialog.h"

#include "res/resource.h"
#include "toolkit/string_resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kPreviewRows = 10;
constexpr int kProgressSteps = 1000;
// Shared by every dialog and changed by SetProgressDelay; it becomes the progress dialog's minimum
// duration.
std::chrono::milliseconds progressDelay {500};
// The encodings offered, in the encoding box's order; each item's data is the enum as an int,
// which ReadGuessed and Reread look up with findData.
constexpr TextEncoding kEncodings[] = {TextEncoding::Utf8, TextEncoding::Windows1252, TextEncoding::Iso8859_15, TextEncoding::Utf16};

// A control's accessible name is its label without the access key's "&" and the colon.
QString AccessibleName(QString label)
{
    // For example "&Encoding:" becomes "Encoding".
    label.remove(u'&');
    if (label.endsWith(u':'))
        label.chop(1);
    return label;
}

QLabel* LabelFor(QWidget* control, const QString& text)
{
    // The label takes the control as its buddy, so the label's access key focuses the control.
    auto* label = new QLabel(text);
    label->setBuddy(control);
    control->setAccessibleName(AccessibleName(text));
    return label;
}

} // namespace

ImportPreviewDialog::ImportPreviewDialog(QWidget* parent, std::filesystem::path file, std::string bytes,
                                         const std::array<QString, 4>& fieldNames)
    : QDialog(parent)
    , m_file(std::move(file))
    , m_bytes(std::move(bytes))
    , m_fieldNames(fieldNames)
    , m_encoding(new QComboBox)
    , m_delimiter(new QComboBox)
    , m_firstRowNames(new QCheckBox(LoadString(IDS_PREVIEW_FIRST_ROW_NAMES)))
    , m_namesAsCategories(new QCheckBox(LoadString(IDS_PREVIEW_NAMES_AS_CATEGORIES)))
    , m_leftOut(new QLabel)
    , m_rowCount(new QLabel)
    , m_preview(new QTableWidget(0, 4))
    , m_problem(new QLabel)
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Cancel))
{
    setWindowTitle(LoadString(IDS_PREVIEW_CAPTION, {QFile::decodeName(m_file.filename().c_str())}));
    for (const TextEncoding encoding : kEncodings)
        m_encoding->addItem(QString::fromUtf8(EncodingName(encoding)), static_cast<int>(encoding));
    // Each delimiter item's data is the character itself, which Reread turns back into a char.
    m_delimiter->addItem(LoadString(IDS_PREVIEW_COMMA), QChar(u','));
    m_delimiter->addItem(LoadString(IDS_PREVIEW_SEMICOLON), QChar(u';'));
    m_delimiter->addItem(LoadString(IDS_PREVIEW_TAB), QChar(u'\t'));

    auto* form = new QFormLayout;
    form->addRow(LabelFor(m_encoding, LoadString(IDS_PREVIEW_ENCODING)), m_encoding);
    form->addRow(LabelFor(m_delimiter, LoadString(IDS_PREVIEW_DELIMITER)), m_delimiter);
    form->addRow(m_firstRowNames);
    form->addRow(m_namesAsCategories);
    for (std::size_t field = 0; field < m_columns.size(); ++field) {
        m_columns[field] = new QComboBox;
        const QString label = LoadString(IDS_PREVIEW_FIELD, {QString::number(field + 1), m_fieldNames[field]});
        form->addRow(LabelFor(m_columns[field], label), m_columns[field]);
        // Index 0 is no column. The index is kept in m_choice so FillColumnChoices can select the
        // same column again after a new reading; max turns the -1 of a box with no current item
        // into 0.
        connect(m_columns[field], &QComboBox::currentIndexChanged, this, [this, field](int index) {
            m_choice[field] = static_cast<std::size_t>(std::max(index, 0));
            UpdatePreview();
        });
    }
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setAccessibleName(LoadString(IDS_PREVIEW_TABLE));
    m_preview->verticalHeader()->hide();
    m_problem->setWordWrap(true);
    m_leftOut->setWordWrap(true);
    // Import is the default button, so Enter accepts; ShowReading enables it only while a reading
    // is held.
    m_buttons->addButton(LoadString(IDS_PREVIEW_IMPORT), QDialogButtonBox::AcceptRole)->setDefault(true);
    m_buttons->button(QDialogButtonBox::Cancel)->setText(LoadString(IDS_CANCEL));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_leftOut);
    layout->addWidget(m_rowCount);
    layout->addWidget(m_preview);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);

    // Connected only after the boxes are filled, so filling them does not start a read.
    connect(m_encoding, &QComboBox::currentIndexChanged, this, &ImportPreviewDialog::Reread);
    connect(m_delimiter, &QComboBox::currentIndexChanged, this, &ImportPreviewDialog::Reread);
    // Toggling the names row changes the column labels, so the choices are refilled, not just the
    // preview.
    connect(m_firstRowNames, &QCheckBox::toggled, this, &ImportPreviewDialog::FillColumnChoices);
    connect(m_namesAsCategories, &QCheckBox::toggled, this, &ImportPreviewDialog::UpdatePreview);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool ImportPreviewDialog::ReadGuessed()
{
    // Default options; nullopt means the person cancelled the progress.
    const std::optional<TableReading> reading = Read({});
    if (!reading)
        return false;
    if (const auto* failure = std::get_if<TableFailure>(&*reading)) {
        // Unlike Reread, a refusal here is shown in a message box and the call returns false with
        // m_table left empty.
        AfxMessageBox(QString::fromStdString(DescribeTableFailure(m_file, *failure)));
        return false;
    }
    m_table = std::get<TableText>(*reading);
    // Signals are blocked so setting the controls neither starts Reread nor refills the choices;
    // ShowReading refills them once.
    const QSignalBlocker encodingBlocker(m_encoding);
    const QSignalBlocker delimiterBlocker(m_delimiter);
    const QSignalBlocker namesBlocker(m_firstRowNames);
    m_encoding->setCurrentIndex(m_encoding->findData(static_cast<int>(m_table->encoding)));
    m_delimiter->setCurrentIndex(m_delimiter->findData(QChar(m_table->delimiter)));
    m_firstRowNames->setChecked(m_table->firstRowNames);
    ShowReading();
    return true;
}

void ImportPreviewDialog::SetProgressDelay(std::chrono::milliseconds delay)
{
    progressDelay = delay;
}

std::vector<Record> ImportPreviewDialog::Records() const
{
    if (!m_table)
        return {};
    // A checked names row is skipped, so it is not taken as a record.
    return TakeRecords(m_table->cells, Choice(), m_firstRowNames->isChecked() ? 1 : 0);
}

std::optional<std::array<QString, 4>> ImportPreviewDialog::CategoryNames() const
{
    // The box is enabled exactly when UpdatePreview last found NamesUsable true.
    if (!m_namesAsCategories->isEnabled() || !m_namesAsCategories->isChecked())
        return std::nullopt;
    // Row 0 is the names row; Choice maps it to the fields, so each name follows the column chosen
    // for its field.
    const Record row = RowAsRecord(m_table->cells, 0, Choice());
    std::array<QString, 4> names;
    for (std::size_t field = 0; field < names.size(); ++field)
        names[field] = QString::fromStdString(row[field]);
    return names;
}

// The person's encoding and delimiter, read again from the bytes; a refusal is shown in the
// dialog, which then imports nothing until another choice reads.
void ImportPreviewDialog::Reread()
{
    const TableReadOptions options {static_cast<TextEncoding>(m_encoding->currentData().toInt()),
                                    static_cast<char>(m_delimiter->currentData().toChar().unicode())};
    const std::optional<TableReading> reading = Read(options);
    // Cancelled: the boxes go back to the last good reading's settings, with signals blocked so
    // that does not read again; without a table they keep the person's choice.
    if (!reading) {
        if (m_table) {
            const QSignalBlocker encodingBlocker(m_encoding);
            const QSignalBlocker delimiterBlocker(m_delimiter);
            m_encoding->setCurrentIndex(m_encoding->findData(static_cast<int>(m_table->encoding)));
            m_delimiter->setCurrentIndex(m_delimiter->findData(QChar(m_table->delimiter)));
        }
        return;
    }
    m_problem->clear();
    if (const auto* failure = std::get_if<TableFailure>(&*reading)) {
        // A refusal drops the earlier table, so Import stays disabled until a choice reads.
        m_table.reset();
        m_problem->setText(LoadString(IDS_PREVIEW_PROBLEM, {QString::fromStdString(DescribeTableFailure(m_file, *failure))}));
    } else {
        m_table = std::get<TableText>(*reading);
    }
    ShowReading();
}

std::optional<TableReading> ImportPreviewDialog::Read(const TableReadOptions& options)
{
    QProgressDialog progress(LoadString(IDS_IMPORT_PROGRESS, {QFile::decodeName(m_file.filename().c_str())}), LoadString(IDS_CANCEL),
                             0, kProgressSteps, parentWidget());
    progress.setWindowModality(Qt::WindowModal);
    // Qt shows the progress only when the read looks to take longer than this.
    progress.setMinimumDuration(static_cast<int>(progressDelay.count()));
    // The dialog is left as it is when the value reaches the maximum rather than being reset.
    progress.setAutoReset(false);
    const TableProgress report = [&progress](std::size_t done, std::size_t total) {
        // Scaled to 1000 steps: done 3 of total 12 gives 250, and a total of 0 shows 0 instead of
        // dividing by zero. Returning false asks ReadTable to stop.
        progress.setValue(total == 0 ? 0 : static_cast<int>(done * kProgressSteps / total));
        return !progress.wasCanceled();
    };
    TableReading reading = ReadTable(m_bytes, options, report);
    // A cancelled reading becomes nullopt; a refusal is passed on as a TableFailure for the caller
    // to show.
    if (std::holds_alternative<ReadingCancelled>(reading))
        return std::nullopt;
    return reading;
}

void ImportPreviewDialog::ShowReading()
{
    m_problem->setVisible(!m_table);
    for (QAbstractButton* button : m_buttons->buttons()) {
        if (m_buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            button->setEnabled(m_table.has_value());
    }
    FillColumnChoices();
}

// Each field offers every column of the table, or none; the column chosen shows where the table
// has it, and none where it does not.
void ImportPreviewDialog::FillColumnChoices()
{
    // Without a table each box offers only the no-column item.
    const std::size_t columnCount = m_table ? m_table->cells.ColumnCount() : 0;
    // With the names row checked, each column's item shows its cell in row 0.
    const bool named = m_firstRowNames->isChecked() && m_table && m_table->cells.RowCount() > 0;
    for (std::size_t field = 0; field < m_columns.size(); ++field) {
        QComboBox* choice = m_columns[field];
        const QSignalBlocker blocker(choice);
        choice->clear();
        choice->addItem(LoadString(IDS_PREVIEW_NO_COLUMN));
        // Item n is column n, counted from 1, matching Choice's index where 0 means none.
        for (std::size_t column = 1; column <= columnCount; ++column) {
            const QString number = QString::number(column);
            choice->addItem(named ? LoadString(IDS_PREVIEW_COLUMN_NAMED, {number, QString::fromStdString(std::string(m_table->cells.Cell(0, column - 1)))})
                                  : LoadString(IDS_PREVIEW_COLUMN, {number}));
        }
        // m_choice is left as it was, so a column beyond this table falls to none now and comes
        // back when a later reading has it again.
        choice->setCurrentIndex(m_choice[field] <= columnCount ? static_cast<int>(m_choice[field]) : 0);
    }
    // The boxes' signals were blocked, so the preview is updated once here.
    UpdatePreview();
}

void ImportPreviewDialog::UpdatePreview()
{
    // The enabled state is set before CategoryNames, which reads it.
    const bool usable = NamesUsable();
    m_namesAsCategories->setEnabled(usable);
    const std::optional<std::array<QString, 4>> names = CategoryNames();
    m_preview->setHorizontalHeaderLabels({names ? (*names)[0] : m_fieldNames[0], names ? (*names)[1] : m_fieldNames[1],
                                          names ? (*names)[2] : m_fieldNames[2], names ? (*names)[3] : m_fieldNames[3]});
    const std::size_t firstRow = m_firstRowNames->isChecked() ? 1 : 0;
    const std::size_t rowCount = m_table ? m_table->cells.RowCount() : 0;
    // For example 3 rows with the names row checked give 2 records; 0 rows give 0 rather than
    // wrapping.
    const std::size_t records = rowCount > firstRow ? rowCount - firstRow : 0;
    // At most ten rows are shown; setRowCount drops the items of any rows beyond them.
    const std::size_t shown = std::min<std::size_t>(records, kPreviewRows);
    m_preview->setRowCount(static_cast<int>(shown));
    for (std::size_t row = 0; row < shown; ++row) {
        const Record record = RowAsRecord(m_table->cells, firstRow + row, Choice());
        for (std::size_t field = 0; field < record.size(); ++field)
            m_preview->setItem(static_cast<int>(row), static_cast<int>(field), new QTableWidgetItem(QString::fromStdString(record[field])));
    }
    m_rowCount->setText(LoadString(IDS_PREVIEW_ROWS, {QString::number(records)}));
    // An empty text from DescribeColumnsLeftOut shows the all-columns notice.
    const std::string leftOut = m_table ? DescribeColumnsLeftOut(m_table->cells.ColumnCount(), Choice()) : std::string();
    m_leftOut->setText(leftOut.empty() ? LoadString(IDS_PREVIEW_ALL_COLUMNS) : QString::fromStdString(leftOut));
}

ColumnChoice ImportPreviewDialog::Choice() const
{
    ColumnChoice choice {};
    // currentIndex is -1 for a box with no current item, counted as none.
    for (std::size_t field = 0; field < choice.size(); ++field)
        choice[field] = static_cast<std::size_t>(std::max(m_columns[field]->currentIndex(), 0));
    return choice;
}

// Names the category dialog would take: the first row holds them, and names 1 and 2 are given.
bool ImportPreviewDialog::NamesUsable() const
{
    if (!m_table || !m_firstRowNames->isChecked() || m_table->cells.RowCount() == 0)
        return false;
    const Record names = RowAsRecord(m_table->cells, 0, Choice());
    // Names 1 and 2 must be given, the same rule the category dialog's Next keeps.
    return !names[0].empty() && !names[1].empty();
}
