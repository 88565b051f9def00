// A seed names one day: the generator draws its choices in one order under
// every compiler, so a day that parted under one build is the same day
// under another.
#include "OrderPathScript.h"

#include <gtest/gtest.h>

namespace {

// The plan and first steps of seed 951756 as the days tool prints them.
// Step 4's delays drew before its messages; a compiler that picked its
// own order made another document from there on.
const char* const kSeed951756 =
    "kitchen: stations 0,0,0,1,1, expediter -1, distribution 2, preparation 1, hold 1/3, default -1, item "
    "showing 0, statistics for all 0, printing 0 modified 1 selection 0, stations' own statistics 11111, all "
    "keys bound 0, shared routes 0, every user: auto bump 0, beep 1 rush only 1, rush on top 1, side summary "
    "1 method 2, sort 0/1/1, bump-off method 1, format 51, consolidate 1, void method 2; station 0's own: "
    "user A {auto bump 3, beep 1 rush only 0, rush on top 1, side summary 0 method 0, sort 0/2/0, bump-off "
    "method 0, format 53, consolidate 1, void method 2}, user B {auto bump 3, beep 1 rush only 0, rush on "
    "top 1, side summary 0 method 0, sort 0/2/0, bump-off method 0, format 53, consolidate 1, void method "
    "2}, split 0 shares 1/5; station 1's own: user A {auto bump 0, beep 1 rush only 1, rush on top 0, side "
    "summary 1 method 2, sort 2/0/0, bump-off method 1, format 5, consolidate 1, void method 0}, user B "
    "{auto bump 0, beep 0 rush only 0, rush on top 0, side summary 1 method 2, sort 0/4/1, bump-off method "
    "1, format 11, consolidate 1, void method 0}, split 1 shares 4/2\n"
    "  0: document <Transaction><Order ID=\"00042\" TransType=\"7\" Parked=\"maybe\"><Item ID=\"3\" "
    "TransType=\"1\" Name=\"Wine\" Category=\"Bar\" Quantity=\"2\"><Condiment ID=\"3\" TransType=\"3\" "
    "Name=\"No onion 1\"/></Item><Item ID=\"3\" TransType=\"x\"><Color BG=\"29\" FG=\"158\"/><Condiment "
    "TransType=\"4\" Name=\"No onion 1\"/><Condiment TransType=\"1\" Name=\"No onion 2\" "
    "Action=\"2\"><ID>1</ID></Condiment></Item></Order></Transaction>\n"
    "  1: station 0 user 0 command 49\n"
    "  2: station 0 key 0x25 down\n"
    "  3: station 0 key 0x25 up\n"
    "  4: document <Transaction><Order ID=\"00042\" TransType=\"5\" GuestTable=\"T15\" "
    "PosTerminal=\"0\"><CatDelay><Category Name=\"Sides\"/></CatDelay><Item ID=\"3\" TransType=\"2\" "
    "Name=\"Steak\" Category=\"Grill\"/><Item ID=\"1\" TransType=\"1\" Name=\"Cola\" Category=\"Drinks\" "
    "Quantity=\"2\"/></Order></Transaction>\n"
    "  5: station 2 user 1 command 6\n"
    "  6: document <Transaction><Order ID=\"2\" GuestTable=\"T8\" PosTerminal=\"0\" UserInfo=\"Guest "
    "3\"><TransType>3</TransType></Order></Transaction>\n"
    "  7: station 0 user 0 command 300\n";

TEST(OrderPathScriptTest, ASeedMakesTheSameDayUnderEveryCompiler)
{
    EXPECT_EQ(OrderPathScript::FromSeed(951756, 8).Describe().toStdString(), kSeed951756);
}

} // namespace
