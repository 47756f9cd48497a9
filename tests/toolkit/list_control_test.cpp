#include "toolkit/list_control.h"
#include "toolkit/report_list_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

namespace {

// Tests CListCtrl attached to a ReportListView, comparing what the list returns with what the
// view's model shows. Columns sit at list positions 0 to 3 with hidden gaps, each row keeps text
// for all four sub-items whether or not their column exists, and the view shows a cell only once
// its column exists and cuts long text. Further tests cover row insertion, bulk appending in one
// model insertion, the first selected row, deletion, and a list with no view that refuses every
// change.
class ListControlTest : public testing::Test
{
protected:
    // Each test gets a fresh view and list joined before the body runs; without Attach the list
    // refuses everything, as the last test shows.
    void SetUp() override { list.Attach(&view); }

    void AddRow(const QString& a, const QString& b, const QString& c, const QString& d)
    {
        // Inserting at the current count appends, and the returned index is the row to fill;
        // sub-items 1 to 3 complete the four positions.
        const int row = list.InsertItem(list.GetItemCount(), a);
        list.SetItemText(row, 1, b);
        list.SetItemText(row, 2, c);
        list.SetItemText(row, 3, d);
    }

    QString Shown(int row, int position) const
    {
        // Reads the model's display text, which can differ from GetItemText: cells of missing
        // columns show empty and long cells are cut.
        return view.model()->data(view.model()->index(row, position)).toString();
    }

    QString Heading(int position) const
    {
        return view.model()->headerData(position, Qt::Horizontal, Qt::DisplayRole).toString();
    }

    void Select(std::initializer_list<int> rows)
    {
        for (int row : rows)
            view.selectionModel()->select(view.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    ReportListView view;
    CListCtrl list;
};

TEST_F(ListControlTest, ColumnsKeepTheirListPositions)
{
    EXPECT_EQ(list.InsertColumn(0, "Name", ColumnFormat::Left, 100), 0);
    EXPECT_EQ(list.InsertColumn(1, "Town", ColumnFormat::Left, 100, 1), 1);
    // Beyond the last column: placed where asked, the gap stays empty and hidden.
    EXPECT_EQ(list.InsertColumn(3, "Phone", ColumnFormat::Left, 100, 3), 3);
    EXPECT_TRUE(view.header()->isSectionHidden(2));
    EXPECT_FALSE(view.header()->isSectionHidden(3));
    EXPECT_EQ(view.header()->sectionSize(3), 100);
    // A hidden gap has no heading to set, so the call fails and position 2 keeps an empty heading.
    EXPECT_FALSE(list.SetColumnHeading(2, "nothing there"));
    EXPECT_TRUE(list.SetColumnHeading(3, "Mobile"));
    EXPECT_EQ(Heading(3), "Mobile");
    EXPECT_EQ(Heading(2), "");

    // Filling the gap later unhides it without moving the column at 3.
    EXPECT_EQ(list.InsertColumn(2, "Street", ColumnFormat::Left, 100, 2), 2);
    EXPECT_FALSE(view.header()->isSectionHidden(2));
    EXPECT_EQ(Heading(2), "Street");
    EXPECT_EQ(Heading(3), "Mobile");
}

TEST_F(ListControlTest, TakenOrUnknownPositionRefusesAColumn)
{
    ASSERT_EQ(list.InsertColumn(0, "Name"), 0);
    // Positions run 0 to 3: a taken position, 4 and -1 are each refused with -1, and the existing
    // heading stays.
    EXPECT_EQ(list.InsertColumn(0, "Again"), -1);
    EXPECT_EQ(Heading(0), "Name");
    EXPECT_EQ(list.InsertColumn(4, "Fifth"), -1);
    EXPECT_EQ(list.InsertColumn(-1, "None"), -1);
}

TEST_F(ListControlTest, CellsOfPositionsWithoutColumnAreKeptAndShownOnceTheColumnComes)
{
    list.InsertColumn(0, "A");
    list.InsertColumn(1, "B", ColumnFormat::Left, 100, 1);
    AddRow("a1", "b1", "c1", "d1");
    AddRow("a2", "b2", "c2", "d2");
    // All four sub-items are stored though only columns 0 and 1 exist; "abcd"[sub] gives the
    // letter for each.
    for (int sub = 0; sub < 4; ++sub)
        EXPECT_EQ(list.GetItemText(1, sub), QString("abcd"[sub]) + "2");
    EXPECT_EQ(Shown(0, 2), "");
    list.InsertColumn(2, "C", ColumnFormat::Left, 100, 2);
    EXPECT_EQ(Shown(0, 2), "c1");
    EXPECT_EQ(Shown(1, 2), "c2");
}

TEST_F(ListControlTest, InsertItemPlacesRowsAndAppendsPastTheEnd)
{
    // On an empty list 5 lies past the end and appends at 0, and 1 on a one-row list appends too.
    EXPECT_EQ(list.InsertItem(5, "first"), 0);
    EXPECT_EQ(list.InsertItem(1, "last"), 1);
    EXPECT_EQ(list.InsertItem(0, "front"), 0);
    EXPECT_EQ(list.InsertItem(-1, "refused"), -1);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "front");
    EXPECT_EQ(list.GetItemText(1, 0), "first");
    EXPECT_EQ(list.GetItemText(2, 0), "last");
    EXPECT_EQ(list.GetItemText(2, 3), "");
    // Reading beyond the rows or columns gives empty text, while writing there returns false.
    EXPECT_EQ(list.GetItemText(3, 0), "");
    EXPECT_FALSE(list.SetItemText(3, 1, "no row"));
    EXPECT_FALSE(list.SetItemText(0, 4, "no sub-item"));
}

TEST_F(ListControlTest, AppendedRowsFollowTheRowsThereAndShowInOneInsertion)
{
    list.InsertColumn(0, "A");
    list.InsertColumn(1, "B", ColumnFormat::Left, 100, 1);
    AddRow("typed", "t2", "", "");
    int insertions = 0;
    // Counts model insertions to show that the two appended rows arrive in one.
    QObject::connect(view.model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });

    // Each appended row carries text for all four positions; they follow the typed row, so b4
    // lands in row 2.
    EXPECT_TRUE(list.AppendItems({{"a1", "a2", "a3", "a4"}, {"b1", "", "", "b4"}}));

    EXPECT_EQ(insertions, 1);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "typed");
    EXPECT_EQ(list.GetItemText(1, 3), "a4");
    EXPECT_EQ(list.GetItemText(2, 3), "b4");
    EXPECT_EQ(Shown(2, 0), "b1");
    EXPECT_EQ(view.model()->rowCount(), 3);
}

TEST_F(ListControlTest, LongTextComesBackWhole)
{
    const QString text(100000, QChar(u'\u00e9'));
    list.InsertItem(0, text);
    list.SetItemText(0, 3, text + "%s<&");
    EXPECT_EQ(list.GetItemText(0, 0), text);
    EXPECT_EQ(list.GetItemText(0, 3), text + "%s<&");
}

// The view is handed no more of a long cell than a column can show, so that a repaint need not
// lay out the whole text; the list itself keeps it whole.
TEST_F(ListControlTest, ShowsTheBeginningOfALongCell)
{
    list.InsertColumn(0, "A");
    const QString text = QString(999, u'a') + QString(1000, u'b');
    list.InsertItem(0, text);
    // 1999 characters show as the first 999 plus an ellipsis, 1000 in all, while 1000 characters
    // pass unchanged.
    EXPECT_EQ(Shown(0, 0), QString(999, u'a') + QChar(0x2026));
    EXPECT_EQ(list.GetItemText(0, 0), text);
    list.SetItemText(0, 0, QString(1000, u'c'));
    EXPECT_EQ(Shown(0, 0), QString(1000, u'c'));
}

struct SelectionCase
{
    const char* name;
    std::vector<int> selected;
    int first;
};

void PrintTo(const SelectionCase& selectionCase, std::ostream* out)
{
    *out << selectionCase.name;
}

class ListSelectionTest : public ListControlTest, public testing::WithParamInterface<SelectionCase>
{
};

TEST_P(ListSelectionTest, FirstSelectedIsTheLowestRow)
{
    for (int row = 0; row < 5; ++row)
        AddRow(QString::number(row), "", "", "");
    for (int row : GetParam().selected)
        Select({row});
    // The answer is the lowest selected row whatever the order of selecting, and -1 when nothing
    // is selected.
    EXPECT_EQ(list.GetFirstSelectedItem(), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Selections, ListSelectionTest,
                         testing::Values(SelectionCase{"None", {}, -1}, SelectionCase{"FirstRow", {0}, 0},
                                         SelectionCase{"TwoInOrder", {2, 3}, 2},
                                         SelectionCase{"LowerSelectedSecond", {4, 1}, 1},
                                         SelectionCase{"ThreeDownToTheFirst", {4, 3, 0}, 0}),
                         [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST_F(ListControlTest, DeleteRemovesOneRowOrAll)
{
    for (const char* label : {"a", "b", "c"})
        AddRow(label, "", "", "");
    Select({1});
    // Deleting the selected row leaves nothing selected; once only rows 0 and 1 remain, row 2
    // cannot be deleted, and clearing an already empty list still succeeds.
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.GetFirstSelectedItem(), -1);
    EXPECT_FALSE(list.DeleteItem(2));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 0), "c");
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_TRUE(list.DeleteAllItems());
}

TEST(DetachedListControlTest, RefusesEverything)
{
    // With no view attached, changes fail and queries give 0, -1 or empty text.
    CListCtrl list;
    EXPECT_EQ(list.InsertColumn(0, "A"), -1);
    EXPECT_EQ(list.InsertItem(0, "a"), -1);
    EXPECT_FALSE(list.AppendItems({{"a", "b", "c", "d"}}));
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetFirstSelectedItem(), -1);
    EXPECT_EQ(list.GetItemText(0, 0), "");
}

} // namespace
