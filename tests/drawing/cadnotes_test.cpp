// Annotation items and lists of a CAD export: defaults, Copy/CheckModify per member, list
// copy (appending), clone, Add shares, AddNew independent, Clear.
#include "drawing/cadnotes.h"

#include "testsupport.h"

#include <functional>

using namespace drawing;

namespace {
// Value of a coordinate, distance or angle that has not been set. The tests compare it with exact
// equality, so a default that is merely very large and negative does not pass.
constexpr double U = -1E+308;
}

TEST(CadNotes, NewItemsHoldTheirDefaults)
{
    // The items are const, so each getter used below has to be callable on a const item.
    const CCADFontItem f;
    EXPECT_EQ(f.X(), U);
    EXPECT_EQ(f.y(), U);
    EXPECT_EQ(f.StringValue(), QString());
    EXPECT_EQ(f.TextAlign(), 0);
    EXPECT_EQ(f.fontsize(), 3.5);
    EXPECT_EQ(f.LayerNo(), 0);
    EXPECT_EQ(f.lineType(), 0);

    const CCADArrowItem a;
    for (double v : {a.X(), a.y(), a.offsetX(), a.offsetY()})
        EXPECT_EQ(v, U);
    EXPECT_EQ(a.StringValue1(), QString());
    EXPECT_EQ(a.StringValue2(), QString());
    EXPECT_EQ(a.TextAlignH(), 0);
    EXPECT_EQ(a.TextAlignV(), 0);
    EXPECT_EQ(a.fontsize(), 3.5);
    EXPECT_EQ(a.LayerNo(), 0);

    const CCADSizeLineItem s;
    for (double v : {s.X1(), s.Y1(), s.X2(), s.Y2(), s.dist(), s.angle()})
        EXPECT_EQ(v, U);
    EXPECT_EQ(s.fontsize(), 3.5);
    EXPECT_EQ(s.lineType(), 0);

    const CCADAngleItem g;
    for (double v : {g.X(), g.y(), g.TopLeftX(), g.TopLeftY(), g.TopRightX(), g.TopRightY(), g.BottomLeftX(),
                     g.BottomLeftY(), g.BottomRightX(), g.BottomRightY()})
        EXPECT_EQ(v, U);
    // The default angle text is one ideographic space, U+3000, not an empty string, so isEmpty()
    // is false for it. It is built from its code point because the character cannot be seen in
    // source text.
    EXPECT_EQ(g.AngleValue(), QString(QChar(0x3000)));
    EXPECT_EQ(g.TextAlign(), 0);
    EXPECT_EQ(g.fontsize(), 3.5);
}

// A copy of an item with every member set equals it; a copy changed afterwards in any one
// member (from its default to another value) differs from its source.
template <class Item>
void checkEveryMember(const std::vector<std::function<void(Item&)>>& changes)
{
    // Sets all members on one item, so a member that Copy left out would keep its default in
    // copyOfFull and CheckModify would report it. That conclusion needs CheckModify to look at the
    // member, which the loop below proves one member at a time.
    Item full;
    for (const auto& ch : changes)
        ch(full);
    Item copyOfFull;
    copyOfFull.Copy(full);
    EXPECT_FALSE(copyOfFull.CheckModify(full));
    const Item plain;
    // Each pass starts from a fresh copy, so changes[k] alone can cause the difference. One copy
    // reused through the loop would stay different after the first change and hide a member that
    // CheckModify ignores.
    for (size_t k = 0; k < changes.size(); ++k) {
        Item copy;
        copy.Copy(plain);
        EXPECT_FALSE(copy.CheckModify(plain));
        changes[k](copy);
        // The number k is the position in the caller's list, counted from 0: for the angle items,
        // member 0 is X and member 13 is the angle text.
        EXPECT_TRUE(copy.CheckModify(plain)) << "member " << k;
        // Asked from the other side too, since a comparison that looks at set members only could
        // see the change in one direction and miss it in the other.
        EXPECT_TRUE(plain.CheckModify(copy)) << "member " << k;
    }
}

// A member is covered here only if its type's list has a setter for it, so a new member needs a
// new entry. The value has to differ from the default, such as 2.5 against a font size of 3.5, or
// the entry fails.
TEST(CadNotes, CopyAndCheckModifyCoverEveryMember)
{
    // Each change sets one member away from its default; a copy of a default item changed in
    // that one member differs, and a copy of the source equals it.
    const std::vector<std::function<void(CCADAngleItem&)>> angle = {
        [](auto& i) { i.setX(1); },           [](auto& i) { i.sety(2); },
        [](auto& i) { i.setTopLeftX(3); },    [](auto& i) { i.setTopLeftY(4); },
        [](auto& i) { i.setTopRightX(5); },   [](auto& i) { i.setTopRightY(6); },
        [](auto& i) { i.setBottomLeftX(7); }, [](auto& i) { i.setBottomLeftY(8); },
        [](auto& i) { i.setBottomRightX(9); }, [](auto& i) { i.setBottomRightY(10); },
        [](auto& i) { i.setfontsize(2.5); },  [](auto& i) { i.setLayerNo(6); },
        [](auto& i) { i.setlineType(1); },    [](auto& i) { i.setAngleValue(QStringLiteral("30.0°")); },
        [](auto& i) { i.setTextAlign(2); },
    };
    // Item is deduced from the element type of the vector, which is why each vector spells out its
    // std::function type; the generic lambdas alone would not say which item they change.
    checkEveryMember(angle);
    const std::vector<std::function<void(CCADArrowItem&)>> arrow = {
        [](auto& i) { i.setX(1); },        [](auto& i) { i.sety(2); },
        [](auto& i) { i.setoffsetX(3); },  [](auto& i) { i.setoffsetY(4); },
        [](auto& i) { i.setStringValue1(QStringLiteral("a")); },
        [](auto& i) { i.setStringValue2(QStringLiteral("b")); },
        [](auto& i) { i.setTextAlignH(1); }, [](auto& i) { i.setTextAlignV(1); },
        [](auto& i) { i.setfontsize(1); }, [](auto& i) { i.setLayerNo(6); },
        [](auto& i) { i.setlineType(2); },
    };
    checkEveryMember(arrow);
    const std::vector<std::function<void(CCADSizeLineItem&)>> size = {
        [](auto& i) { i.setX1(1); }, [](auto& i) { i.setY1(2); },   [](auto& i) { i.setX2(3); },
        [](auto& i) { i.setY2(4); }, [](auto& i) { i.setdist(0.8); }, [](auto& i) { i.setangle(30); },
        [](auto& i) { i.setfontsize(1); }, [](auto& i) { i.setLayerNo(6); }, [](auto& i) { i.setlineType(3); },
    };
    checkEveryMember(size);
    const std::vector<std::function<void(CCADFontItem&)>> font = {
        [](auto& i) { i.setX(1); }, [](auto& i) { i.sety(2); },
        [](auto& i) { i.setStringValue(QStringLiteral("1")); }, [](auto& i) { i.setTextAlign(16); },
        [](auto& i) { i.setfontsize(1); }, [](auto& i) { i.setLayerNo(6); }, [](auto& i) { i.setlineType(3); },
    };
    checkEveryMember(font);

    // Texts compare by character: a half-width and a full-width digit differ.
    CCADFontItem h, w;
    h.setStringValue(QStringLiteral("1"));
    w.setStringValue(QStringLiteral("１"));
    EXPECT_TRUE(h.CheckModify(w));
}

TEST(CadNotes, ListCopyAppendsAndCloneCopies)
{
    CCADFontList target;
    // The target starts with two items so that the two kinds of copy give different counts:
    // appending three gives 5, replacing would give 3.
    target.AddNew()->setStringValue(QStringLiteral("old1"));
    target.AddNew()->setStringValue(QStringLiteral("old2"));
    CCADFontList source;
    for (const char* t : {"a", "b", "c"})
        source.AddNew()->setStringValue(QString::fromLatin1(t));
    target.Copy(source);
    // Stops the test if the count is wrong, because item(5) is dereferenced below. Positions count
    // from 1, so the source's item 3 lands at 2 + 3 = 5.
    ASSERT_EQ(target.count(), 5);
    EXPECT_EQ(target.item(1)->StringValue(), QStringLiteral("old1"));
    EXPECT_EQ(target.item(2)->StringValue(), QStringLiteral("old2"));
    EXPECT_EQ(target.item(5)->StringValue(), QStringLiteral("c"));
    // The copies are new items: changing the source afterwards leaves them.
    source.item(3)->setStringValue(QStringLiteral("z"));
    EXPECT_EQ(target.item(5)->StringValue(), QStringLiteral("c"));

    // The cloned list is a temporary that is gone after this statement, so the clone must not
    // depend on it.
    const auto emptyClone = CCADFontList().GetClone();
    EXPECT_EQ(emptyClone->count(), 0);
    // Taken after the source's third item was changed, so the clone's third text is "z" as well.
    const auto clone = source.GetClone();
    ASSERT_EQ(clone->count(), 3);
    for (int i = 1; i <= 3; ++i) {
        // This compares the pointers, the next line the contents: the clone must hold different
        // objects with equal values.
        EXPECT_NE(clone->item(i), source.item(i));
        EXPECT_FALSE(clone->item(i)->CheckModify(*source.item(i)));
    }
    EXPECT_EQ(source.count(), 3);
}

TEST(CadNotes, ListCheckModifyAddAddNewAndClear)
{
    CCADAngleList a, b;
    EXPECT_FALSE(a.CheckModify(b));
    a.AddNew();
    EXPECT_TRUE(a.CheckModify(b)); // counts differ
    b.AddNew();
    EXPECT_FALSE(a.CheckModify(b));
    // Both lists hold one item here, so the difference can only be found by comparing the items
    // themselves.
    b.item(1)->setTextAlign(2);
    EXPECT_TRUE(a.CheckModify(b));

    // Add shares the item; AddNew items are independent.
    CCADArrowList list;
    // The text is set after Add on purpose: it shows up in the list only if the list holds this
    // very object and not a copy made at the time of adding.
    auto shared = std::make_shared<CCADArrowItem>();
    list.Add(shared);
    shared->setStringValue1(QStringLiteral("later"));
    EXPECT_EQ(list.item(1)->StringValue1(), QStringLiteral("later"));
    auto n1 = list.AddNew();
    auto n2 = list.AddNew();
    n1->setX(5);
    EXPECT_EQ(n2->X(), U);
    // AddNew returns the item that now stands last. With the shared item and n1 before it, the
    // count is 3 and item(3) is n2.
    EXPECT_EQ(list.item(list.count()), n2);

    CCADSizeLineList empty;
    // Clearing a list that never held anything is allowed and leaves it empty.
    empty.Clear();
    EXPECT_EQ(empty.count(), 0);
    list.Clear();
    EXPECT_EQ(list.count(), 0);
}

TEST(CadNotes, RenewGivesFourNewEmptyLists)
{
    CadNoteLists notes;
    notes.CadFontList->AddNew();
    notes.CadArrowList->AddNew();
    notes.CadSizeLineList->AddNew();
    notes.CadAngleList->AddNew();
    // Keeps hold of the lists in use before Renew, each with one item, so they can be examined
    // afterwards.
    const CadNoteLists old = notes;
    notes.Renew();
    // Each list is a new one and empty; the lists held before keep what they had.
    EXPECT_EQ(notes.CadFontList->count(), 0);
    EXPECT_EQ(notes.CadArrowList->count(), 0);
    EXPECT_EQ(notes.CadSizeLineList->count(), 0);
    EXPECT_EQ(notes.CadAngleList->count(), 0);
    // Lists emptied in place would pass the four counts above but fail here, and would also take
    // the items away from whoever still holds the old lists.
    EXPECT_NE(notes.CadFontList, old.CadFontList);
    EXPECT_NE(notes.CadArrowList, old.CadArrowList);
    EXPECT_NE(notes.CadSizeLineList, old.CadSizeLineList);
    EXPECT_NE(notes.CadAngleList, old.CadAngleList);
    EXPECT_EQ(old.CadFontList->count(), 1);
    EXPECT_EQ(old.CadArrowList->count(), 1);
    EXPECT_EQ(old.CadSizeLineList->count(), 1);
    EXPECT_EQ(old.CadAngleList->count(), 1);
}
