// The record list at 100,000 rows: appending each row as Add does (an item, then sub-items 1 to
// 3 of the last row, the count asked anew each time), and reading every cell back as Finish
// does. Then one long cell, side by side with a short one: pasted into a data-entry field as
// Ctrl+V does, and added to the list. The list and the field are shown (off screen unless told
// otherwise) and repainted, so the views' upkeep is counted. Last, Clear All of 100,000 rows beside
// its undo, each through the command the record-entry window pushes onto its undo stack.
#include "entry/record_commands.h"
#include "toolkit/control_factory.h"
#include "toolkit/edit.h"
#include "toolkit/list_control.h"
#include "toolkit/report_list_view.h"
#include "res/dialog_templates.h"
#include "res/resource.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

struct ShownList
{
    ShownList()
    {
        list.Attach(&view);
        for (int position = 0; position < 4; ++position)
            list.InsertColumn(position, QStringLiteral("Category %1").arg(position + 1), ColumnFormat::Left, 100,
                              position);
        view.resize(600, 300);
        view.show();
        QCoreApplication::processEvents();
    }

    void AddRow(int number)
    {
        const QString text = QString::number(number);
        list.InsertItem(list.GetItemCount(), QStringLiteral("Name ") + text);
        list.SetItemText(list.GetItemCount() - 1, 1, QStringLiteral("Street ") + text);
        list.SetItemText(list.GetItemCount() - 1, 2, QStringLiteral("Town ") + text);
        list.SetItemText(list.GetItemCount() - 1, 3, QStringLiteral("Phone ") + text);
    }

    ReportListView view;
    CListCtrl list;
};

void PerRow(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void AddRows(benchmark::State& state)
{
    for (auto _ : state) {
        ShownList shown;
        for (int row = 0; row < kRows; ++row)
            shown.AddRow(row);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(shown.list.GetItemCount());
    }
    PerRow(state);
}
BENCHMARK(AddRows)->Unit(benchmark::kMillisecond);

void ReadEveryCell(benchmark::State& state)
{
    ShownList shown;
    for (int row = 0; row < kRows; ++row)
        shown.AddRow(row);
    for (auto _ : state) {
        qsizetype characters = 0;
        for (int row = 0; row < shown.list.GetItemCount(); ++row) {
            for (int subItem = 0; subItem < 4; ++subItem)
                characters += shown.list.GetItemText(row, subItem).toUtf8().size();
        }
        benchmark::DoNotOptimize(characters);
    }
    PerRow(state);
}
BENCHMARK(ReadEveryCell)->Unit(benchmark::kMillisecond);

// A data-entry field built from the record-entry dialog's template, as the dialog builds it, above
// a shown list with its four columns.
struct EntryWindow
{
    EntryWindow()
    {
        const res::DialogTemplate* dialogTemplate = res::FindDialogTemplate(IDD_TABLOOM_DIALOG);
        const auto field = std::ranges::find(dialogTemplate->controls, IDC_DATA1, &res::ControlTemplate::id);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(CreateControl(*field, &window));
        layout->addWidget(view);
        list.Attach(view);
        for (int position = 0; position < 4; ++position)
            list.InsertColumn(position, QStringLiteral("Category %1").arg(position + 1), ColumnFormat::Left, 100,
                              position);
        edit.Attach(FindControl(&window, IDC_DATA1));
        window.resize(600, 300);
        window.show();
        QCoreApplication::processEvents();
    }

    QLineEdit& Field() const { return *qobject_cast<QLineEdit*>(FindControl(&window, IDC_DATA1)); }

    QWidget window;
    ReportListView* view = new ReportListView(&window);
    CListCtrl list;
    CEdit edit;
};

// Ctrl+A then Ctrl+V over the field's text, and the repaint that follows.
void PasteCell(benchmark::State& state)
{
    EntryWindow entry;
    const QString cell(state.range(0), QLatin1Char('x'));
    QGuiApplication::clipboard()->setText(cell);
    for (auto _ : state) {
        entry.Field().selectAll();
        entry.Field().paste();
        QCoreApplication::processEvents();
    }
    if (entry.edit.GetWindowText() != cell)
        state.SkipWithError("the pasted cell was cut");
}
BENCHMARK(PasteCell)->Arg(10)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Add with the cell in field 1 and short texts in the others: the four texts read, the row
// appended, and the list repainted with the new row in view.
void AddCell(benchmark::State& state)
{
    EntryWindow entry;
    entry.edit.SetWindowText(QString(state.range(0), QLatin1Char('x')));
    for (auto _ : state) {
        const QString text1 = entry.edit.GetWindowText();
        entry.list.InsertItem(entry.list.GetItemCount(), text1);
        for (int subItem = 1; subItem < 4; ++subItem)
            entry.list.SetItemText(entry.list.GetItemCount() - 1, subItem, QStringLiteral("short"));
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (entry.list.GetItemText(0, 0).size() != state.range(0))
            state.SkipWithError("the added cell was cut");
        entry.list.DeleteAllItems();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(AddCell)->Arg(10)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What the cell costs the list and the field afterwards: a repaint of the list with the row in
// view, and the repaint of a few pixels of the field, which the blinking cursor asks for twice a
// second while the field has the focus.
void RepaintList(benchmark::State& state)
{
    EntryWindow entry;
    entry.list.InsertItem(0, QString(state.range(0), QLatin1Char('x')));
    QCoreApplication::processEvents();
    for (auto _ : state)
        entry.view->viewport()->repaint();
}
BENCHMARK(RepaintList)->Arg(10)->Arg(1000000)->Unit(benchmark::kMillisecond);

void RepaintFieldAtCursor(benchmark::State& state)
{
    EntryWindow entry;
    entry.edit.SetWindowText(QString(state.range(0), QLatin1Char('x')));
    QCoreApplication::processEvents();
    for (auto _ : state)
        entry.Field().repaint(QRect(10, 2, 2, 15));
}
BENCHMARK(RepaintFieldAtCursor)->Arg(10)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The list with kRows rows and an undo stack, as the record-entry window holds them after adding.
struct ListWithUndo
{
    ListWithUndo()
    {
        for (int row = 0; row < kRows; ++row)
            shown.AddRow(row);
        QCoreApplication::processEvents();
    }

    void ClearAll()
    {
        undoStack.push(new ClearAllCommand(shown.list));
        QCoreApplication::processEvents();
    }

    void Undo()
    {
        undoStack.undo();
        QCoreApplication::processEvents();
    }

    ShownList shown;
    QUndoStack undoStack;
};

// Clear All with the list repainted empty; each run starts from the full list that undo brings back.
void ClearAllRows(benchmark::State& state)
{
    ListWithUndo window;
    for (auto _ : state) {
        window.ClearAll();
        state.PauseTiming();
        window.Undo();
        if (window.shown.list.GetItemCount() != kRows)
            state.SkipWithError("undo did not bring every row back");
        state.ResumeTiming();
    }
    PerRow(state);
}
BENCHMARK(ClearAllRows)->Unit(benchmark::kMillisecond);

// Undo of Clear All with the list repainted full; the goal is under 0.2 s.
void UndoClearAll(benchmark::State& state)
{
    ListWithUndo window;
    for (auto _ : state) {
        state.PauseTiming();
        window.ClearAll();
        state.ResumeTiming();
        window.Undo();
    }
    if (window.shown.list.GetItemCount() != kRows || window.shown.list.GetItemText(kRows - 1, 3) != QStringLiteral("Phone %1").arg(kRows - 1))
        state.SkipWithError("undo did not bring every row back");
    PerRow(state);
}
BENCHMARK(UndoClearAll)->Unit(benchmark::kMillisecond);

} // namespace
