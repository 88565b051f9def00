/*
 * Pins down how text from a document becomes fields of the order, item, condiment and info
 * records, and when a value also sets its bit in the record's mask. Tables drive the field checks:
 * RunFieldCases reads one value into a fresh record, then compares the field and the whole mask,
 * so a stray bit fails just like a missing one. Similar readers differ between the record types in
 * trimming, negative numbers and zero colours, so a rule seen in one table must not be assumed for
 * the next. Separate tests cover Reset, lists with gaps, station pairs and condiment copies.
 */
#include "orders/CondimentXml.h"
#include "orders/InfoXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderXml.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Stands for a value absent from the document, which is not the same as one that is present:
// ReadParked(none) leaves the mask at 0, while "NO" gives the same false but sets 0x080.
const DocValue none = std::nullopt;
DocValue v(const char* text)
{
    return QString::fromUtf8(text);
}

// One document value read into a fresh record: the field it must give and
// the whole mask afterwards.
template <class Record>
struct FieldCase {
    const char* what;
    std::function<void(Record&)> read;
    std::function<bool(const Record&)> check;
    // The expected mask as a whole, not just the bit of interest; 0 demands that the reader sets
    // no bit, as with TransType.
    quint32 mask;
};

// The mask comes as a pointer to member because its name differs by record type: OrderFieldMask,
// ItemFieldMask or CondimentFieldMask.
template <class Record>
void RunFieldCases(const std::vector<FieldCase<Record>>& cases, quint32 Record::*mask)
{
    for (const auto& c : cases) {
        // A new record for each case, since bits set by an earlier one would stay in the mask and
        // upset the exact comparison below.
        Record record;
        c.read(record);
        EXPECT_TRUE(c.check(record)) << c.what;
        EXPECT_EQ(record.*mask, c.mask) << c.what;
    }
}
} // namespace

TEST(OrderXml, FreshAndResetRecordsHoldTheStartingValues)
{
    COrderXml order;
    // Unset numbers are -1 because 0 is a value that can be read: ReadOrderStatus turns "abc" into
    // 0 and sets the bit for it.
    EXPECT_EQ(order.TransType, -1);
    EXPECT_EQ(order.OrderStatus, -1);
    EXPECT_EQ(order.IconIndex, -1);
    EXPECT_FALSE(order.Parked);
    EXPECT_EQ(order.OrderFieldMask, 0u);

    order.ID = "1001";
    // This read and the next set 0x080 and 0x002, so Reset has a mask of 0x082 to clear as well as
    // the fields.
    order.ReadParked(v("yes"));
    order.ReadOrderStatus(v("2"));
    order.OrderMessages << "m";
    order.Reset();
    EXPECT_TRUE(order.ID.isEmpty());
    EXPECT_FALSE(order.Parked);
    EXPECT_EQ(order.OrderStatus, -1);
    EXPECT_TRUE(order.OrderMessages.isEmpty());
    EXPECT_EQ(order.OrderFieldMask, 0u);

    CCondimentXml condiment;
    condiment.ReadAction(v("4"));
    condiment.Station = 3;
    condiment.Reset();
    EXPECT_EQ(condiment.Action, -1);
    EXPECT_EQ(condiment.Station, -1);
    EXPECT_EQ(condiment.TransType, -1);
    EXPECT_EQ(condiment.CondimentFieldMask, 0u);
}

// Each accessor pair works on its own bit alone.
TEST(OrderXml, MaskAccessorsTouchOnlyTheirBit)
{
    struct Bit {
        quint32 bit;
        // std::function can hold a member function pointer and takes the record as its first
        // argument, which lets one loop run the nine pairs.
        std::function<void(COrderXml&, bool)> set;
        std::function<bool(const COrderXml&)> has;
    };
    const std::vector<Bit> bits = {
        {0x001, &COrderXml::SetHasPosTerminal, &COrderXml::HasPosTerminal},
        {0x002, &COrderXml::SetHasOrderStatus, &COrderXml::HasOrderStatus},
        {0x004, &COrderXml::SetHasOrderType, &COrderXml::HasOrderType},
        {0x008, &COrderXml::SetHasServerName, &COrderXml::HasServerName},
        {0x010, &COrderXml::SetHasDestination, &COrderXml::HasDestination},
        {0x020, &COrderXml::SetHasGuestTable, &COrderXml::HasGuestTable},
        {0x040, &COrderXml::SetHasUserInfo, &COrderXml::HasUserInfo},
        {0x080, &COrderXml::SetHasParked, &COrderXml::HasParked},
        {0x100, &COrderXml::SetHasIconIndex, &COrderXml::HasIconIndex},
    };
    for (const Bit& b : bits) {
        COrderXml order;
        // 0x155 has every other bit set, so some accessors find their bit already on and others
        // find it off. Bit 0x002 goes to 0x157 and back to 0x155; bit 0x004 stays at 0x155 and
        // then drops to 0x151. Both directions thus show whether neighbouring bits survive.
        order.OrderFieldMask = 0x155;
        b.set(order, true);
        EXPECT_EQ(order.OrderFieldMask, 0x155u | b.bit) << b.bit;
        EXPECT_TRUE(b.has(order));
        b.set(order, false);
        EXPECT_EQ(order.OrderFieldMask, 0x155u & ~b.bit) << b.bit;
        EXPECT_FALSE(b.has(order));
    }

    CItemXml item;
    // Two bits on and one off again: the item keeps 0x10 of 0x18, and the condiment below keeps
    // 0x01 of 0x05.
    item.SetHasCategory(true);
    item.SetHasPreModifier(true);
    item.SetHasCategory(false);
    EXPECT_EQ(item.ItemFieldMask, 0x10u);
    CCondimentXml condiment;
    condiment.SetHasName(true);
    condiment.SetHasColor(true);
    condiment.SetHasName(false);
    EXPECT_EQ(condiment.CondimentFieldMask, 0x01u);
}

// Numbers follow separate rules here. ReadOrderStatus stores a negative such as -3 but sets the
// bit only from 0 up, ReadIconIndex sets its bit even where ten digits are too long and give -1,
// and ReadTransType has no bit at all. Text is stored as it stands, so " T1 " keeps its blanks.
TEST(OrderXml, HeaderValuesSetFieldsAndMask)
{
    // ReadParked trims and ignores case, then accepts just "yes" and "1"; "true" therefore reads
    // as false. The bit records that a value was present, whichever way it was decided.
    RunFieldCases<COrderXml>({
        {"Parked yes", [](COrderXml& o) { o.ReadParked(v("yes")); }, [](auto& o) { return o.Parked; }, 0x080},
        {"Parked  YES ", [](COrderXml& o) { o.ReadParked(v(" YES ")); }, [](auto& o) { return o.Parked; }, 0x080},
        {"Parked 1", [](COrderXml& o) { o.ReadParked(v("\t1\n")); }, [](auto& o) { return o.Parked; }, 0x080},
        {"Parked NO", [](COrderXml& o) { o.ReadParked(v("NO")); }, [](auto& o) { return !o.Parked; }, 0x080},
        {"Parked 0", [](COrderXml& o) { o.ReadParked(v("0")); }, [](auto& o) { return !o.Parked; }, 0x080},
        {"Parked true", [](COrderXml& o) { o.ReadParked(v("true")); }, [](auto& o) { return !o.Parked; }, 0x080},
        {"Parked empty", [](COrderXml& o) { o.ReadParked(v("")); }, [](auto& o) { return !o.Parked; }, 0x080},
        {"Parked missing", [](COrderXml& o) { o.ReadParked(none); }, [](auto& o) { return !o.Parked; }, 0},
        {"OrderStatus 2", [](COrderXml& o) { o.ReadOrderStatus(v("2")); }, [](auto& o) { return o.OrderStatus == 2; }, 0x002},
        {"OrderStatus -1", [](COrderXml& o) { o.ReadOrderStatus(v("-1")); }, [](auto& o) { return o.OrderStatus == -1; }, 0},
        {"OrderStatus -3", [](COrderXml& o) { o.ReadOrderStatus(v("-3")); }, [](auto& o) { return o.OrderStatus == -3; }, 0},
        {"OrderStatus abc", [](COrderXml& o) { o.ReadOrderStatus(v("abc")); }, [](auto& o) { return o.OrderStatus == 0; }, 0x002},
        {"OrderStatus empty", [](COrderXml& o) { o.ReadOrderStatus(v("")); }, [](auto& o) { return o.OrderStatus == -1; }, 0},
        {"IconIndex 4", [](COrderXml& o) { o.ReadIconIndex(v(" 4 ")); }, [](auto& o) { return o.IconIndex == 4; }, 0x100},
        {"IconIndex too long", [](COrderXml& o) { o.ReadIconIndex(v("1234567890")); }, [](auto& o) { return o.IconIndex == -1; }, 0x100},
        {"IconIndex empty", [](COrderXml& o) { o.ReadIconIndex(v("")); }, [](auto& o) { return o.IconIndex == -1; }, 0x100},
        {"IconIndex missing", [](COrderXml& o) { o.ReadIconIndex(none); }, [](auto& o) { return o.IconIndex == -1; }, 0},
        {"TransType 3", [](COrderXml& o) { o.ReadTransType(v("3")); }, [](auto& o) { return o.TransType == 3; }, 0},
        {"TransType missing", [](COrderXml& o) { o.ReadTransType(none); }, [](auto& o) { return o.TransType == -1; }, 0},
        {"PosTerminal", [](COrderXml& o) { o.ReadPosTerminal(v(" T1 ")); }, [](auto& o) { return o.PosTerminal == " T1 "; }, 0x001},
        {"OrderType empty", [](COrderXml& o) { o.ReadOrderType(v("")); }, [](auto& o) { return o.OrderType.isEmpty(); }, 0x004},
        {"ServerName", [](COrderXml& o) { o.ReadServerName(v("Zoë \"Z\"")); }, [](auto& o) { return o.ServerName == "Zoë \"Z\""; }, 0x008},
        {"Destination", [](COrderXml& o) { o.ReadDestination(v("Patio")); }, [](auto& o) { return o.Destination == "Patio"; }, 0x010},
        {"GuestTable", [](COrderXml& o) { o.ReadGuestTable(v("12")); }, [](auto& o) { return o.GuestTable == "12"; }, 0x020},
        {"UserInfo", [](COrderXml& o) { o.ReadUserInfo(v("VIP")); }, [](auto& o) { return o.UserInfo == "VIP"; }, 0x040},
        {"UserInfo missing", [](COrderXml& o) { o.ReadUserInfo(none); }, [](auto& o) { return o.UserInfo.isEmpty(); }, 0},
    }, &COrderXml::OrderFieldMask);
}

TEST(OrderXml, MessagesLeaveNoGaps)
{
    COrderXml order;
    // Count gives 3 places, S0 to S2, but S1 is absent. It is skipped rather than stored as an
    // empty entry, so the list has two messages, and "Rush" sits at index 1 instead of 2. Messages
    // have no mask bit.
    order.ReadOrderMessages({{"Count", "3"}, {"S0", "No onions"}, {"S2", "Rush"}});
    EXPECT_EQ(order.OrderMessages, QStringList({"No onions", "Rush"}));
    EXPECT_EQ(order.OrderFieldMask, 0u);
}

// An item's name and category are trimmed, unlike the order's texts and a condiment's name. A
// quantity of -5 or a missing one becomes -1 without a bit, while 0 is a real quantity and sets
// it; "2x" is read up to the first character that is no digit.
TEST(ItemXml, ItemValuesSetFieldsAndMask)
{
    // A colour packs two numbers as background * 256 + foreground, each cut to one byte: 300 is
    // 0x12C, which leaves 0x2C, and with 5 gives 0x2C05. If the foreground is missing the result
    // is 0, and a 0 colour sets no bit for an item. For pre-modifiers it is Count that decides:
    // with it the bit is set even if no entry is found, without it S0 is ignored.
    RunFieldCases<CItemXml>({
        {"Quantity 3", [](CItemXml& i) { i.ReadQuantity(v("3")); }, [](auto& i) { return i.Quantity == 3; }, 0x02},
        {"Quantity 0", [](CItemXml& i) { i.ReadQuantity(v("0")); }, [](auto& i) { return i.Quantity == 0; }, 0x02},
        {"Quantity -5", [](CItemXml& i) { i.ReadQuantity(v("-5")); }, [](auto& i) { return i.Quantity == -1; }, 0},
        {"Quantity 2x", [](CItemXml& i) { i.ReadQuantity(v("2x")); }, [](auto& i) { return i.Quantity == 2; }, 0x02},
        {"Quantity missing", [](CItemXml& i) { i.ReadQuantity(none); }, [](auto& i) { return i.Quantity == -1; }, 0},
        {"Color 300/5", [](CItemXml& i) { i.ReadColor(v("300"), v("5")); }, [](auto& i) { return i.Color == 0x2C05; }, 0x01},
        {"Color BG only", [](CItemXml& i) { i.ReadColor(v("3"), none); }, [](auto& i) { return i.Color == 0; }, 0},
        {"Color 0/0", [](CItemXml& i) { i.ReadColor(v("0"), v("0")); }, [](auto& i) { return i.Color == 0; }, 0},
        {"Name trimmed", [](CItemXml& i) { i.ReadName(v("  Burger ")); }, [](auto& i) { return i.Name == "Burger"; }, 0x04},
        {"Name missing", [](CItemXml& i) { i.ReadName(none); }, [](auto& i) { return i.Name.isEmpty(); }, 0},
        {"Category trimmed", [](CItemXml& i) { i.ReadCategory(v(" Grill\n")); }, [](auto& i) { return i.Category == "Grill"; }, 0x08},
        {"Category empty", [](CItemXml& i) { i.ReadCategory(v("")); }, [](auto& i) { return i.Category.isEmpty(); }, 0x08},
        {"TransType 2", [](CItemXml& i) { i.ReadTransType(v("2")); }, [](auto& i) { return i.TransType == 2; }, 0},
        {"PreModifier counted", [](CItemXml& i) { i.ReadPreModifiers({{"Count", "2"}, {"S1", "Extra"}}); },
         [](auto& i) { return i.PreModifiers == QStringList{"Extra"}; }, 0x10},
        {"PreModifier counted, all empty", [](CItemXml& i) { i.ReadPreModifiers({{"Count", "1"}}); },
         [](auto& i) { return i.PreModifiers.isEmpty(); }, 0x10},
        {"PreModifier no count", [](CItemXml& i) { i.ReadPreModifiers({{"S0", "Extra"}}); },
         [](auto& i) { return i.PreModifiers.isEmpty(); }, 0},
    }, &CItemXml::ItemFieldMask);
}

TEST(ItemXml, KDSStationGivesPrimaryAndSecondary)
{
    // Each side of the colon is trimmed and read by itself. A side that is absent, blank or ten
    // digits long gives -1, text without digits gives 0, and whatever follows a second colon is
    // dropped, so "3:7:9" is 3 and 7.
    const struct {
        DocValue value;
        int primary, secondary;
    } cases[] = {
        {v("3:7"), 3, 7},
        {v("3"), 3, -1},
        {v(":7"), -1, 7},
        {v("3:"), 3, -1},
        {v(" 4 : 9 "), 4, 9},
        {v("1234567890:1"), -1, 1},
        {v("3:7:9"), 3, 7},
        {v(" 12 "), 12, -1},
        {v(""), -1, -1},
        {v("x"), 0, -1},
        {none, -1, -1},
    };
    for (const auto& c : cases) {
        CItemXml item;
        // A value no case expects, so a primary of -1 proves that ReadKDSStation overwrote the old
        // station, even when the document has none.
        item.PrimaryStation = 50;
        item.ReadKDSStation(c.value);
        EXPECT_EQ(item.PrimaryStation, c.primary) << c.value.value_or("<none>").toStdString();
        EXPECT_EQ(item.SecondaryStation, c.secondary) << c.value.value_or("<none>").toStdString();
        EXPECT_EQ(item.ItemFieldMask, 0u);
    }
}

TEST(ItemXml, CondimentCopiesCarryOnlyTheVoidFieldsAndGoWithReset)
{
    CCondimentXml condiment;
    condiment.ID = "C1";
    condiment.ReadName(v(" Ketchup "));
    condiment.ReadTransType(v("2"));
    condiment.ReadColor(v("1"), v("2"));
    condiment.ReadAction(v("4"));
    condiment.ItemID = "I1";
    condiment.OrderID = "1001";
    // Station, the pre-modifiers and the mask are filled in just to show that AddCondiment leaves
    // them behind; the copy has the starting values there.
    condiment.Station = 5;
    condiment.ReadPreModifiers({{"Count", "1"}, {"S0", "Light"}});

    CItemXml item;
    item.AddCondiment(condiment);
    // Changed after the first add: the stored entry must still say "C1", which shows that the item
    // holds its own copies.
    condiment.ID = "C2";
    item.AddCondiment(condiment);
    ASSERT_EQ(item.Condiments.size(), 2u);
    // Refers to an element inside the item, so it may be used only until item.Reset() empties the
    // list.
    const CCondimentXml& copy = item.Condiments[0];
    EXPECT_EQ(copy.ID, "C1");
    EXPECT_EQ(copy.Name, " Ketchup ");
    EXPECT_EQ(copy.TransType, 2);
    EXPECT_EQ(copy.Color, 0x0102);
    EXPECT_EQ(copy.Action, 4);
    EXPECT_EQ(copy.ItemID, "I1");
    EXPECT_EQ(copy.OrderID, "1001");
    EXPECT_EQ(copy.Station, -1);
    EXPECT_TRUE(copy.PreModifiers.isEmpty());
    EXPECT_EQ(copy.CondimentFieldMask, 0u);
    EXPECT_EQ(item.Condiments[1].ID, "C2");

    item.ReadQuantity(v("2"));
    item.PrepTime = 4.5f;
    item.CategoryDelay = 3.0f;
    // The starting values are not uniform: Quantity and PrepTime go back to 0, but CategoryDelay,
    // PrimaryStation and TransType to -1. Quantity 0 after Reset also differs from the -1 that
    // ReadQuantity gives for a missing value.
    item.Reset();
    EXPECT_TRUE(item.Condiments.empty());
    EXPECT_EQ(item.Quantity, 0);
    EXPECT_EQ(item.PrepTime, 0.0f);
    EXPECT_EQ(item.CategoryDelay, -1.0f);
    EXPECT_EQ(item.PrimaryStation, -1);
    EXPECT_EQ(item.TransType, -1);
    EXPECT_EQ(item.ItemFieldMask, 0u);
}

TEST(CondimentXml, CondimentValuesSetFieldsAndMask)
{
    // The condiment readers are looser than the item's. A colour of 0 still sets its bit, the name
    // keeps its blanks, and pre-modifiers are stored without any bit. ReadAction holds back the
    // bit for -1 alone, so -5 is kept and marked, whereas an order status of -3 would be stored
    // unmarked.
    RunFieldCases<CCondimentXml>({
        {"Color 0 still counts", [](CCondimentXml& c) { c.ReadColor(v("3"), none); }, [](auto& c) { return c.Color == 0; }, 0x01},
        {"Color 300/5", [](CCondimentXml& c) { c.ReadColor(v("300"), v("5")); }, [](auto& c) { return c.Color == 0x2C05; }, 0x01},
        {"Action 0", [](CCondimentXml& c) { c.ReadAction(v("0")); }, [](auto& c) { return c.Action == 0; }, 0x02},
        {"Action -1", [](CCondimentXml& c) { c.ReadAction(v("-1")); }, [](auto& c) { return c.Action == -1; }, 0},
        {"Action -5 kept", [](CCondimentXml& c) { c.ReadAction(v("-5")); }, [](auto& c) { return c.Action == -5; }, 0x02},
        {"Name untrimmed", [](CCondimentXml& c) { c.ReadName(v(" Mayo ")); }, [](auto& c) { return c.Name == " Mayo "; }, 0x04},
        {"Name missing", [](CCondimentXml& c) { c.ReadName(none); }, [](auto& c) { return c.Name.isEmpty(); }, 0},
        {"PreModifiers no bit", [](CCondimentXml& c) { c.ReadPreModifiers({{"Count", "1"}, {"S0", "No"}}); },
         [](auto& c) { return c.PreModifiers == QStringList{"No"}; }, 0},
        {"TransType", [](CCondimentXml& c) { c.ReadTransType(v("1")); }, [](auto& c) { return c.TransType == 1; }, 0},
    }, &CCondimentXml::CondimentFieldMask);
}

TEST(InfoXml, StationAndUserFromText)
{
    CInfoXml info;
    EXPECT_EQ(info.Station, 0);
    EXPECT_EQ(info.User, 0);

    // The two setters part only on blank text, where the station becomes -1 and the user 0.
    // Otherwise both trim and read the leading number: "1x" is 1, "+3" is 3, and "x" has no digits
    // and is 0.
    const struct {
        QString text;
        int station, user;
    } cases[] = {
        {"", -1, 0}, {"  ", -1, 0}, {" 7 ", 7, 7}, {"-1", -1, -1}, {"1x", 1, 1}, {"x", 0, 0}, {"+3", 3, 3},
    };
    // One record serves all the cases, so each call must replace what the previous text left
    // behind.
    for (const auto& c : cases) {
        info.SetStation(c.text);
        info.SetUser(c.text);
        EXPECT_EQ(info.Station, c.station) << c.text.toStdString();
        EXPECT_EQ(info.User, c.user) << c.text.toStdString();
    }
    info.SetText(" Kitchen closes at 10 ");
    EXPECT_EQ(info.Text, " Kitchen closes at 10 ");
}
