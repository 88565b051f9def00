// The intake's shortcut passes the stations a transaction does not touch;
// a kitchen doing so must show, store and write exactly what one shows where
// every station takes every step. Days of documents, keys and time run
// through both, compared after every step: the days below each once showed
// a difference (generated days run longer in the fuzz target
// fuzz_order_path).
#include "OrderPathScript.h"
#include "TempDirTest.h"

#include "stations/KeyCommand.h"
#include "stations/UserModeFactory.h"
#include "stationusers/UserModes.h"

#include <gtest/gtest.h>

namespace {

class OrderPathDifferentialTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        InstallUserModes();
    }
    void TearDown() override
    {
        SetUserModeFactory({});
        TempDirTest::TearDown();
    }

    std::string Compare(const OrderPathScript& script) { return CompareOrderPaths(path(), script).toStdString(); }
};

OrderPathStep Document(const char* xml)
{
    OrderPathStep step;
    step.kind = OrderPathStep::Document;
    step.xml = xml;
    return step;
}

OrderPathStep Key(int station, int user, int command)
{
    OrderPathStep step;
    step.kind = OrderPathStep::Command;
    step.station = station;
    step.user = user;
    step.command = command;
    return step;
}

struct NamedDay {
    const char* name;
    KitchenPlan plan;
    std::vector<OrderPathStep> steps;
};

} // namespace

TEST_F(OrderPathDifferentialTest, DaysThatOnceParted)
{
    KitchenPlan threeStations;
    threeStations.userModes = {0, 0, 0};
    threeStations.distribution = 2;
    KitchenPlan twoUsers;
    twoUsers.userModes = {1, 0};
    const NamedDay days[] = {
        {"a new order without items, then its item under a change",
         threeStations,
         {Document(R"(<Transaction><Order ID="301" TransType="1"/></Transaction>)"),
          Document(R"(<Transaction><Order ID="301" TransType="3"><Item ID="1" TransType="1" Name="Steak" )"
                   R"(Category="Grill" Quantity="1" KDSStation="0"/></Order></Transaction>)")}},
        {"an order ID used again after a bump",
         threeStations,
         {Document(R"(<Transaction><Order ID="101" TransType="1"><Item ID="1" TransType="1" Name="Steak" )"
                   R"(Category="Grill" Quantity="1"/></Order></Transaction>)"),
          // The bump asks first: the item is still outstanding.
          Key(0, 0, CmdBump),
          Key(0, 0, CmdDialogYes),
          Document(R"(<Transaction><Order ID="101" TransType="1"><Item ID="1" TransType="1" Name="Fries" )"
                   R"(Category="Sides" Quantity="1"/></Order></Transaction>)"),
          Key(0, 0, CmdUnbump)}},
        {"the other user's bump count on a two-user station",
         twoUsers,
         {Document(R"(<Transaction><Order ID="1" TransType="1"><Item ID="1" TransType="1" Name="Steak" )"
                   R"(Category="Grill" Quantity="1"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="2" TransType="1"><Item ID="1" TransType="1" Name="Steak" )"
                   R"(Category="Grill" Quantity="1"/></Order></Transaction>)"),
          Key(0, 0, CmdBump),
          Key(0, 0, CmdDialogYes),
          Document(R"(<Transaction><Order ID="3" TransType="1"><Item ID="1" TransType="1" Name="Cake" )"
                   R"(Category="Dessert" Quantity="1"/></Order></Transaction>)"),
          Key(0, 1, CmdBump),
          Key(0, 1, CmdDialogYes),
          Document(R"(<Transaction><Order ID="4" TransType="1"><Item ID="1" TransType="1" Name="Cake" )"
                   R"(Category="Dessert" Quantity="1"/></Order></Transaction>)")}},
    };
    for (const NamedDay& day : days) {
        SCOPED_TRACE(day.name);
        const std::string difference = Compare({day.plan, day.steps});
        EXPECT_TRUE(difference.empty()) << difference;
    }
}
