// The intake's shortcut passes the stations a transaction does not touch;
// a kitchen doing so must show, store and write exactly what one shows where
// every station takes every step. Days of documents, keys and time run
// through both, compared after every step: the named days below each once
// showed a difference, the generated days come from seeds (and run longer
// in the fuzz target fuzz_order_path).
#include "KitchenTest.h"
#include "OrderPathScript.h"

#include "orders/PreparationSetting.h"
#include "stations/KeyCommand.h"
#include "stationusers/TwoUserMode.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Fixture for the scripted days. A day goes in as a script of a plan and steps, and a description
// of the difference comes back, empty when the kitchens agree. It derives from KitchenTest because
// the user modes have to be installed before a kitchen is built.
class OrderPathDifferentialTest : public KitchenTest {
protected:
    // The comparison gets the test's own folder to work in. The result is turned into a
    // std::string because gtest can print that as readable text in a failure message.
    std::string Compare(const OrderPathScript& script) { return CompareOrderPaths(path(), script).toStdString(); }
};

// This helper and the ones after it build one step each: they set the kind and the fields that go
// with it, and leave the other fields at the defaults of OrderPathStep. The XML is stored
// unparsed, which lets a day send a Quantity of x, an Item without an ID, or an ID given as a
// child element.
OrderPathStep Document(const char* xml)
{
    OrderPathStep step;
    step.kind = OrderPathStep::Document;
    step.xml = xml;
    return step;
}

OrderPathStep OverTcp(const char* xml)
{
    // Document() has already set the kind to Document, so the kind is overwritten afterwards.
    // Apart from that the step is the same, and a day can switch a text between the two ways in
    // without touching the XML.
    OrderPathStep step = Document(xml);
    step.kind = OrderPathStep::TcpDocument;
    return step;
}

// A restart needs no further fields. Days put it between two documents, or between a document and
// a key, so that the later step meets orders that were brought back after the restart instead of
// ones that have been in memory all along.
OrderPathStep StartAgain()
{
    OrderPathStep step;
    step.kind = OrderPathStep::Restart;
    return step;
}

// Moves the day's clock forward by a number of seconds relative to where it stands, so waits add
// up: three steps of 18000 seconds, five hours each, come to fifteen hours, which is how the
// midnight days get past the end of the day.
OrderPathStep Wait(int seconds)
{
    OrderPathStep step;
    step.kind = OrderPathStep::Clock;
    step.seconds = seconds;
    return step;
}

// Both indexes start at 0: Key(0, 1, CmdBump) is the second user of the first station. The command
// is a plain int so that a day can count on from a constant, as CmdSortDigit0 + 2 does. A key that
// opens a question needs its answer as a further step, such as CmdDialogYes after a bump with
// items outstanding.
OrderPathStep Key(int station, int user, int command)
{
    OrderPathStep step;
    step.kind = OrderPathStep::Command;
    step.station = station;
    step.user = user;
    step.command = command;
    return step;
}

// A caller may pass a whole KitchenPlan, but only what belongs to a SystemPlan is kept in the
// step. A change that also concerns a station's settings therefore takes a SaveStation step as
// well, as in the day whose station stops showing preparation.
OrderPathStep ChangeSystem(const SystemPlan& system)
{
    OrderPathStep step;
    step.kind = OrderPathStep::SystemSettings;
    step.system = system;
    return step;
}

// The station's settings saved again as they stand.
OrderPathStep SaveStation(int station, const KitchenPlan& plan)
{
    OrderPathStep step;
    step.kind = OrderPathStep::StationSettings;
    step.station = station;
    // Indexing does not check the range, so the station must be one of the plan's, from 0 to one
    // less than the number of user modes. The mode and the settings both come from the plan passed
    // in, so handing over a plan other than the day's own saves the station with that plan's
    // values.
    step.userMode = plan.userModes[size_t(station)];
    step.settings = plan.Station(station);
    return step;
}

// Sets the fields that the days vary most by position; the others keep KitchenPlan's defaults, and
// a day that needs them sets them by name in a lambda. Four ints follow the user modes in a row
// and the compiler accepts them in any order, so mind it: Plan({0, 0}, 1, 2, -1, 0, false, 0, -1)
// has two one-user stations, station 1 as expediter, distribution 2, preparation -1 and an
// autoBumpMinutes of 0. An expediter of -1 is no station's index.
KitchenPlan Plan(std::vector<int> userModes, int expediter, int distribution, int preparation, int autoBumpMinutes,
                 bool hold, int holdLimit, int defaultStation)
{
    KitchenPlan plan;
    // There is one entry for each station, so the length of this list decides how many stations
    // the kitchen has: 0 makes a one-user station and 1 a two-user station. The parameter is taken
    // by value and moved, so it is empty or unspecified after this line.
    plan.userModes = std::move(userModes);
    plan.expediter = expediter;
    plan.distribution = distribution;
    plan.preparation = preparation;
    plan.autoBumpMinutes = autoBumpMinutes;
    plan.hold = hold;
    plan.holdLimit = holdLimit;
    plan.defaultStation = defaultStation;
    return plan;
}

// One case of the table below. The name goes into the failure trace and says which situation the
// steps lead up to. The plan and steps are held by value, so a day can start from a shared plan
// and change its copy without affecting the other days.
struct NamedDay {
    const char* name;
    KitchenPlan plan;
    std::vector<OrderPathStep> steps;
};

// A one-user station and a two-user station on a small screen whose first
// user's panels (and the second's, where both) are a line high.
KitchenPlan LineHighPanels(bool bothUsers)
{
    KitchenPlan plan = Plan({0, 1}, -1, 2, -1, 0, false, 2, -1);
    // Starts from the defaults of StationPlan, so whatever is not set here comes from those
    // defaults and not from the plan's fields.
    StationPlan own;
    // The first user gets this format in both variants. Without bothUsers the second user keeps
    // the default, which gives a station whose two users have panels of different heights.
    own.users[0].panelFormat = 51;
    if (bothUsers)
        own.users[1].panelFormat = 51;
    own.screenSizes = {3, 2};
    // The station's number is the key: 1 is the two-user station, the second entry of the user
    // modes above. Station 0 gets no entry of its own here.
    plan.own[1] = own;
    return plan;
}

} // namespace


// Runs each day of the table through the comparison. The order of the steps is what makes a case:
// the early ones bring a station into a certain state, and a later document, often one that is not
// for that station, then shows whether passing it by leaves the same screen and data as taking it
// through every step. When changing a day, keep that last step and the state it depends on.
TEST_F(OrderPathDifferentialTest, DaysThatOnceParted)
{
    // Three one-user stations, shared by several days. The days copy this plan, so it must be
    // complete before the table is built; a change made to it afterwards would not reach them.
    KitchenPlan threeStations;
    threeStations.userModes = {0, 0, 0};
    threeStations.distribution = 2;
    // Station 0 has two users and station 1 has one. Days use it to act as either user of station
    // 0, with Key(0, 0, ...) and Key(0, 1, ...), and compare what both of them are shown.
    KitchenPlan twoUsers;
    twoUsers.userModes = {1, 0};
    // In the documents a TransType of 1 sends a new order or item, 2 deletes it and 3 changes it.
    // Other values, such as 4, 5, 7, 9 and x, occur as well, along with quantities of 0, -2 and x:
    // the kitchens must agree on odd input too, whatever they make of it. KDSStation names a
    // station for an item by its index. In the first day the order comes without items, and its
    // only item arrives later under a change, for station 0.
    const NamedDay days[] = {
        {"a new order without items, then its item under a change",
         threeStations,
         {Document(R"(<Transaction><Order ID="301" TransType="1"/></Transaction>)"),
          Document(R"(<Transaction><Order ID="301" TransType="3"><Item ID="1" TransType="1" Name="Steak" )"
                   R"(Category="Grill" Quantity="1" KDSStation="0"/></Order></Transaction>)")}},
        {"an order served and sent again in the same second, at stations keeping statistics",
         threeStations,
         {Wait(0),
          Document(R"(<Transaction><Order ID="7" TransType="1" ServerName="Server 1" GuestTable="T3"><Item ID="1" )"
                   R"(TransType="1" Name="Steak" Category="Grill" Quantity="1"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="7" TransType="2"/></Transaction>)"),
          Document(R"(<Transaction><Order ID="7" TransType="1" ServerName="Server 2" Destination="Patio" )"
                   R"(Parked="1"><Item ID="1" TransType="1" Name="Steak" Category="Grill" Quantity="2"/></Order>)"
                   R"(</Transaction>)"),
          Wait(5),
          Document(R"(<Transaction><Order ID="7" TransType="3" GuestTable="T9"/></Transaction>)")}},
        {"an order deleted and sent again in the same second to other stations, which keep their served rows",
         [&] {
             // The copy keeps the distribution of 2 and gets six stations, two-user and one-user
             // by turns. Three would not do, as the first document sends its tea to station 4. The
             // order is then deleted and sent again with fries instead of cake and tea, before the
             // clock is moved, so the served rows and the new order fall into the same second at
             // different stations.
             KitchenPlan plan = threeStations;
             plan.userModes = {1, 0, 1, 0, 1, 0};
             return plan;
         }(),
         {Wait(0),
          Document(R"(<Transaction><Order ID="4" TransType="1" OrderType="Dine In" Destination="Patio"><Item ID="1" )"
                   R"(TransType="1" Name="Cake" Category="Dessert" Quantity="1"/><Item ID="4" TransType="1" )"
                   R"(Name="Tea" Category="Drinks" Quantity="1" KDSStation="4"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="4" TransType="2"/></Transaction>)"),
          Document(R"(<Transaction><Order ID="4" TransType="1" ServerName="Server 0" UserInfo="Guest 2"><Item ID="2" )"
                   R"(TransType="1" Name="Fries" Category="Sides" Quantity="1"/></Order></Transaction>)"),
          Wait(5),
          Document(R"(<Transaction><Order ID="4" TransType="3" GuestTable="T9"/></Transaction>)")}},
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
        {"a sort chosen at a station that the next document passes by",
         Plan({0, 0}, 1, 2, -1, 0, false, 0, -1),
         {Document(R"(<Transaction><Order ID="6" TransType="1" OrderType="Dine In" ServerName="Server 1" Destination="Patio" PosTerminal="0"><OrderMessages Count="1" S0="Allergy 1"/><CatDelay><Category Name="Dessert" Delay="1"/></CatDelay><Item ID="4" TransType="1" Name="Steak" Category="Grill" Quantity="2" KDSStation="1"><Color BG="50" FG="64"/></Item><Item ID="3" TransType="1" Name="Cake" Category="Dessert" Quantity="2"/><Item ID="2" TransType="1" Name="Salad" Category="Sides" Quantity="1"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="4" TransType="1" OrderType="Dine In" GuestTable="T16" Destination="Patio"><CatDelay><Category Name="Drinks" Delay="1"/></CatDelay></Order></Transaction>)"),
          Key(1, 1, CmdSortDigit0),
          Document(R"(<Transaction><Order ID="7" TransType="3" ServerName="Server 0" GuestTable="T4" UserInfo="Guest 3"><OrderMessages Count="1" S0="Allergy 1"/><Item ID="4" TransType="1" Name="Steak" Category="Grill" Quantity="3"/><Item ID="4" TransType="2" KDSStation="2"><Condiment ID="3" TransType="2" Name="No onion 1"/><Condiment ID="1" TransType="3" Name="No onion 2"/></Item></Order></Transaction>)")}},
        {"a message to one user of a two-user station, then a document that passes it by",
         Plan({1, 1}, -1, 0, -1, 0, false, 0, -1),
         {Document(R"(<Transaction><Order ID="5" TransType="1" OrderType="Dine In" ServerName="Server 1" Destination="Patio" UserInfo="Guest 4"><OrderMessages Count="1" S0="Allergy 1"/><Item ID="1" TransType="1" Name="Soup" Category="Kitchen" Quantity="3"><Color BG="174" FG="164"/></Item><Item ID="3" TransType="1" Name="Burger" Category="Grill" Quantity="2"/><Item ID="4" TransType="1" Name="Cake" Category="Dessert" Quantity="2" KDSStation="0"/></Order></Transaction>)"),
          Document(R"(<StationInfo StationID="0" Info="Info 37" User="1"/>)"),
          Document(R"(<Transaction><Order ID="7" TransType="3" GuestTable="T8" Destination="Patio"><OrderMessages Count="1" S0="Allergy 1"/><Item ID="1" TransType="1" Name="Fries" Category="Sides" Quantity="2" KDSStation="0"/><Item ID="3" TransType="9"><Condiment ID="3" TransType="1" Name="No onion 2"/></Item></Order></Transaction>)")}},
        {"a message answered at one station, then a document that passes a two-user station by",
         Plan({0, 0, 1}, -1, 2, -1, 2, false, 3, 2),
         {Document(R"(<StationInfo StationID="-1" Info="Info 35" User="1"/>)"),
          Key(0, 0, CmdDialogNo),
          Document(R"(<Transaction><Order ID="9" TransType="3" OrderType="Dine In" UserInfo="Guest 2" OrderStatus="4"><Item ID="1" TransType="1" Name="Cola" Category="Drinks" Quantity="1" KDSStation="2"/></Order></Transaction>)")}},
        {"an order parked by the POS reaching the expediter before its own header does",
         Plan({0, 0, 0}, 2, 1, CPreparationSetting::ColourWaiting, 0, false, 1, -1),
         {Document(R"(<Transaction><Order ID="9" TransType="1" GuestTable="T1" Destination="Patio"><Item ID="2" TransType="1" Name="Cola" Category="Drinks" Quantity="3"/><Item ID="3" TransType="1" Name="Cola" Category="Drinks" Quantity="3"><Condiment ID="1" TransType="1" Name="No onion 0"/><Condiment ID="1" TransType="1" Name="No onion 0"/></Item><Item ID="1" TransType="1" Name="Wine" Category="Bar" Quantity="3" KDSStation="2"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="9" TransType="1" OrderType="To Go" ServerName="Server 0" GuestTable="T4" Destination="Patio" PosTerminal="0" UserInfo="Guest 4" OrderStatus="4" Parked="1" IconIndex="1"><Item ID="4" TransType="1" Name="Tea" Category="Drinks" Quantity="3"/><Item ID="2" TransType="1" Name="Cola" Category="Drinks" Quantity="1"/><Item ID="3" TransType="1" Name="Bread" Category="" Quantity="2"/></Order></Transaction>)")}},
        {"an order sent without items, then again with items, with preparation times",
         Plan({1, 0, 0}, -1, 0, CPreparationSetting::HideWaiting, 1, false, 3, -1),
         {Document(R"(<Transaction><Order ID="2" TransType="1" OrderType="Dine In" GuestTable="T15" Destination="Patio" PosTerminal="0" UserInfo="Guest 0"/></Transaction>)"),
          Document(R"(<Transaction><Order ID="3" TransType="1" OrderType="To Go" ServerName="Server 1" GuestTable="T0" Destination="Patio" UserInfo="Guest 3"><Item ID="1" TransType="1" Name="Burger" Category="Grill" Quantity="2"><Condiment ID="1" TransType="1" Name="No onion 2"/><Condiment ID="3" TransType="1" Name="No onion 1"/></Item><Item ID="4" TransType="1" Name="Cake" Category="Dessert" Quantity="2"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="2" TransType="1" OrderType="To Go" ServerName="Server 0" GuestTable="T12" Destination="Patio" PosTerminal="0" UserInfo="Guest 1"><Item ID="1" TransType="1" Name="Fries" Category="Sides" Quantity="2"/><Item ID="4" TransType="1" Name="Salad" Category="Sides" Quantity="1" KDSStation="0"><Color BG="130" FG="190"/><Condiment ID="3" TransType="1" Name="No onion 2"/></Item><Item ID="2" TransType="1" Name="Burger" Category="Grill" Quantity="3"/></Order></Transaction>)")}},
        {"a parked order deleted, then a parked order that passes stations by",
         Plan({0, 0, 0, 0}, -1, 0, -1, 0, false, 1, 0),
         {Document(R"(<Transaction><Order ID="9" TransType="1" OrderType="Dine In" ServerName="Server 2" GuestTable="T9" Destination="Patio" PosTerminal="1" UserInfo="Guest 2" Parked="1"/></Transaction>)"),
          Document(R"(<Transaction><Order ID="9" TransType="2" GuestTable="T0" Destination="Patio" PosTerminal="1"><CatDelay><Category Name="Grill" Delay="2"/></CatDelay></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="3" TransType="1" OrderType="Dine In" GuestTable="T6" UserInfo="Guest 0" Parked="1"><Item ID="4" TransType="1" Name="Cake" Category="Dessert" Quantity="2"/><Item ID="3" TransType="1" Name="Cake" Category="Dessert" Quantity="1"><Condiment ID="1" TransType="1" Name="No onion 1"/></Item><Item ID="4" TransType="1" Name="Cake" Category="Dessert" Quantity="1"><Condiment ID="1" TransType="1" Name="No onion 2"/></Item></Order></Transaction>)")}},
        {"a rush order over TCP, the program started again, then a bump and a recall",
         twoUsers,
         {OverTcp(R"(<Transaction><Order ID="12" TransType="1" OrderType="RUSH"><Item ID="1" TransType="1" )"
                  R"(Name="Steak" Category="Grill" Quantity="1"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="13" TransType="1"><Item ID="1" TransType="1" Name="Cake" )"
                   R"(Category="Dessert" Quantity="1"/></Order></Transaction>)"),
          StartAgain(),
          Key(0, 0, CmdBump),
          Key(0, 0, CmdDialogYes),
          Key(0, 0, CmdUnbump)}},
        {"an item bumped at one station, mirrored to a station that the next document passes by",
         Plan({1, 1, 1}, -1, 2, -1, 0, false, 2, -1),
         {Document(R"(<Transaction><Order ID="3" TransType="1"><Item ID="1" TransType="1" Name="Cola" )"
                   R"(Category="Drinks" Quantity="3"/></Order></Transaction>)"),
          Key(0, 0, CmdNextItem),
          Key(0, 0, CmdBump),
          Document(R"(<Transaction><Order ID="4" TransType="3" OrderType="To Go"/></Transaction>)")}},
        {"a delete at a station whose sort was chosen, laid out at the delete and again at the end",
         Plan({1, 0}, 0, 0, CPreparationSetting::ColourWaiting, 0, false, 0, -1),
         {Document(R"(<Transaction><Order ID="6" TransType="1" GuestTable="T18" Destination="Patio" PosTerminal="1" UserInfo="Guest 0"><CatDelay><Category Name="Drinks" Delay="0"/></CatDelay><Item ID="4" TransType="1" Name="Soup" Category="Kitchen" Quantity="2"><Color BG="147" FG="124"/></Item><Item ID="2" TransType="1" Name="Bread" Category="" Quantity="1"/><Item ID="2" TransType="1" Name="Cake" Category="Dessert" Quantity="3"><Condiment ID="1" TransType="1" Name="No onion 1"/></Item></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="1" TransType="1" ServerName="Server 1" GuestTable="T15" Destination="Patio" PosTerminal="1" UserInfo="Guest 1" OrderStatus="2" Parked="0"><Item ID="2" TransType="1" Name="Soup" Category="Kitchen" Quantity="2"><Condiment ID="2" TransType="1" Name="No onion 0"/></Item><Item ID="4" TransType="1" Name="Soup" Category="Kitchen" Quantity="3"><Color BG="208" FG="129"/><Condiment ID="3" TransType="1" Name="No onion 0"/><Condiment ID="3" TransType="1" Name="No onion 0"/></Item></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="6" TransType="3" OrderType="To Go" GuestTable="T0" PosTerminal="2" UserInfo="Guest 2"><Item ID="1" TransType="1" Name="Steak" Category="Grill" Quantity="1"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="5" TransType="1" OrderType="Dine In" ServerName="Server 2" GuestTable="T17" Destination="Patio" UserInfo="Guest 0" OrderStatus="1"><Item ID="2" TransType="1" Name="Burger" Category="Grill" Quantity="1"><Color BG="98" FG="11"/><Condiment ID="2" TransType="1" Name="No onion 2"/></Item><Item ID="3" TransType="1" Name="Cake" Category="Dessert" Quantity="1"/></Order></Transaction>)"),
          Key(0, 0, CmdSortBy),
          Key(0, 0, CmdSortDigit0 + 2),
          Document(R"(<Transaction><Order ID="1" TransType="2" OrderType="Dine In" Destination="Patio" UserInfo="Guest 2"/></Transaction>)")}},
        {"a new order without items sent parked, after a delete and a recall of its ID at the expediter",
         Plan({0, 0}, 1, 0, -1, 0, false, 0, -1),
         {Document(R"(<Transaction><Order ID="4" TransType="1" OrderType="To Go" GuestTable="T9" Destination="Patio" PosTerminal="1" UserInfo="Guest 1" Parked="1"><CatDelay><Category Name="Drinks" Delay="0"/></CatDelay><Item ID="4" TransType="1" Name="Soup" Category="Kitchen" Quantity="2"/><Item ID="1" TransType="1" Name="Soup" Category="Kitchen" Quantity="2"><Condiment ID="1" TransType="1" Name="No onion 2"/></Item></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="4" TransType="2"><OrderMessages Count="1" S0="Allergy 1"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="4" TransType="1" OrderType="Dine In" ServerName="Server 2" GuestTable="T19" Destination="Patio" PosTerminal="2"><OrderMessages Count="1" S0="Allergy 0"/><Item ID="2" TransType="1" Name="Salad" Category="Sides" Quantity="1"/><Item ID="1" TransType="1" Name="Fries" Category="Sides" Quantity="3"/></Order></Transaction>)"),
          Key(1, 0, CmdUnbump),
          Document(R"(<Transaction><Order ID="4" TransType="2" OrderType="Dine In" ServerName="Server 1" GuestTable="T8" Destination="Patio" UserInfo="Guest 0"/></Transaction>)"),
          Document(R"(<Transaction><Order ID="4" TransType="1" ServerName="Server 2" Destination="Patio" UserInfo="Guest 4" Parked="1"/></Transaction>)")}},
        {"an order's timer after a restart, behind a cell its panel left empty, at a document that passes the station by",
         [] {
             // Order 5 arrives, is sent again with TransType 5, and is on record when the program
             // starts again. It then comes once more with TransType 1 and no items. The closing
             // document is for order 2, which this day has not sent before, and it puts the ID on
             // the Transaction itself without an Order element. That is the one that passes the
             // station whose timer is compared.
             KitchenPlan plan = Plan({1, 1, 0}, 2, 2, -1, 0, false, 0, -1);
             plan.rushOnTop = true;
             plan.printTime = 0;
             plan.printModified = true;
             plan.printSelection = 1;
             plan.summaryMethod = 2;
             plan.sortBy = 2;
             plan.allKeysBound = true;
             return plan;
         }(),
         {Document(R"(<Transaction><Order ID="5" OrderType="Rush" ServerName="Server 2" GuestTable="T2" Destination="Patio" UserInfo="Guest 0"><TransType>1</TransType><Item ID="4" Quantity="0"><TransType>x</TransType><PreModifier Count="2" S0="Pre 2" S1="Pre 2"/></Item><Item ID="2" TransType="1" Name="Salad" Category="Sides" Quantity="1"><Color BG="197" FG="32"/></Item></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="5" TransType="5" ServerName="Server 2"><Item TransType="1" Name="Steak" Category="Grill" Quantity="2"><Condiment ID="3" TransType="1" Name="No onion 2"/><Condiment TransType="3" Name="No onion 1"><ID>2</ID></Condiment></Item><Item ID="2" TransType="3" Quantity="x"/></Order></Transaction>)"),
          StartAgain(),
          Document(R"(<Transaction><Order ID="5" TransType="1" OrderType="To Go" ServerName="Server 1" GuestTable="T4" Destination="" PosTerminal="2"><OrderMessages Count="2" S0="Allergy 2" S1="Allergy 2"/></Order></Transaction>)"),
          Document(R"(<Transaction ID="2" TransType="3" UserInfo="Guest 2" OrderStatus="1"><Item ID="4" TransType="9"><Condiment ID="2" TransType="2" Name="No onion 1"/><Condiment ID="3" TransType="3" Name="No onion 2"/></Item><Item TransType="3" Name="Steak" Category="Grill"><ID>2</ID><Condiment ID="3" TransType="3" Name="No onion 0"/></Item></Transaction>)")}},
        {"an order that reaches no station after midnight, with the statistics of every station off",
         [] {
             // With statisticsForAll off, earlier days are purged once per transaction in the
             // kitchen that skips stations, but at each station's new order in the other. An order
             // that no station takes separates the two, since no station has a new order then. The
             // waits put order 1 five hours into the day's script and order 9 ten hours later,
             // past midnight.
             KitchenPlan plan = Plan({1, 0}, -1, 2, -1, 0, false, 2, -1);
             plan.statisticsForAll = false;
             plan.rushOnTop = true;
             return plan;
         }(),
         {Wait(18000),
          Document(R"(<Transaction><Order ID="1" TransType="1"><Item ID="1" TransType="1" Name="Salad" Category="Sides" Quantity="1"/></Order></Transaction>)"),
          Key(1, 0, CmdBump),
          Wait(18000),
          Wait(18000),
          Document(R"(<Transaction><Order ID="9" TransType="1"><Item ID="1" TransType="1" Name="Wine" Category="Bar" Quantity="x"/></Order></Transaction>)")}},
        {"a new order with a status whose items reach no station, after a restart brought back an order without items",
         [] {
             // Order 1 has no items, so that is also how it comes back after the restart. Order 4
             // follows with an OrderStatus of 1 and two items whose quantities are x and 0, and
             // neither reaches a station. What is compared is how a header with a status is
             // handled when no item lands, beside an order restored without items.
             KitchenPlan plan = Plan({0, 0, 0, 0, 0}, 3, 0, -1, 0, false, 1, -1);
             plan.beepRushOnly = true;
             plan.itemShowingMode = 2;
             plan.printTime = 1;
             plan.printModified = true;
             plan.printSelection = 1;
             plan.sortMode = 2;
             plan.sortBy = 3;
             plan.sortDescending = 0;
             plan.allKeysBound = true;
             plan.bumpOffMethod = 1;
             return plan;
         }(),
         {Document(R"(<Transaction><Order ID="1" ServerName="Server 0" Destination="Patio" PosTerminal="1" UserInfo="Guest 1"><TransType>1</TransType></Order></Transaction>)"),
          StartAgain(),
          Document(R"(<Transaction><Order ID="4" TransType="1" OrderType="To Go" GuestTable="T0" Destination="" PosTerminal="0" UserInfo="Guest 4" OrderStatus="1"><Item ID="4" TransType="1" Name="Wine" Category="Bar" Quantity="x"/><Item TransType="1" Name="Fries" Category="Sides" Quantity="0"><ID>4</ID></Item></Order></Transaction>)")}},
        {"a new order sent parked whose items reach one station, after a restart brought back the parked order of its ID",
         [] {
             // All three documents carry the same ID, A12, which is not a number. The order is
             // parked and without items before the restart, comes back with three items and no
             // Parked attribute, and is then sent parked again with two. The second document
             // describes the order on the Transaction element, the third in an Order element, so
             // both forms meet the restored order.
             KitchenPlan plan = Plan({0, 0, 1, 0, 0}, -1, 0, -1, 0, false, 2, 1);
             plan.beepRushOnly = true;
             plan.rushOnTop = true;
             plan.printTime = 0;
             plan.printSelection = 1;
             plan.sideSummary = true;
             plan.summaryMethod = 0;
             plan.allKeysBound = true;
             return plan;
         }(),
         {Document(R"(<Transaction><Order ID="A12" TransType="1" OrderType="Dine In" ServerName="Server 1" GuestTable="T15" Destination="Patio" PosTerminal="0" Parked="1"/></Transaction>)"),
          StartAgain(),
          Document(R"(<Transaction ID="A12" TransType="1" OrderType="RUSH" ServerName="Server 2" GuestTable="T6" Destination="Patio"><Item ID="3" TransType="1" Name="Bread" Category="" Quantity="3"/><Item ID="2" TransType="1" Name="Soup" Category="Kitchen" Quantity="3" KDSStation=""><PreModifier Count="3" S0="Pre 3" S1="Pre 2" S2="Pre 1"/><Condiment ID="3" TransType="1" Name="No onion 2"/><Condiment ID="1" TransType="1" Name="No onion 0"/></Item><Item TransType="1" Name="Cola" Category="Drinks" Quantity="x"><ID>4</ID></Item></Transaction>)"),
          Document(R"(<Transaction><Order ID="A12" TransType="1" OrderType="Rush" ServerName="Server 2" GuestTable="T17" Destination="Patio" UserInfo="Guest 2" Parked="1"><Item ID="1" TransType="1" Name="Fries" Category="Sides" Quantity="1" KDSStation="5:0"/><Item TransType="1" Name="Soup" Category="Kitchen" Quantity="3"/></Order></Transaction>)")}},
        {"a change of order type that re-sorts a station with rush orders first, after the change's own layout",
         [] {
             // Order -3 is a rush order and stands before order 2 until the last document empties
             // its OrderType. From then on its place follows from the ordinary sort, so the
             // station has to be sorted again although the document adds and removes nothing.
             // Without rushOnTop the change of type would not move the order between the two
             // groups.
             KitchenPlan plan = Plan({0, 0}, -1, 2, -1, 0, false, 2, -1);
             plan.rushOnTop = true;
             plan.sortBy = 1;
             plan.sortDescending = 0;
             return plan;
         }(),
         {Document(R"(<Transaction><Order ID="-3" TransType="1" OrderType="Rush" ServerName="Server 2"><Item ID="2" TransType="1" Name="Cola" Category="Drinks" Quantity="3"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="2" TransType="1" OrderType="" ServerName="Server 2"><Item ID="1" TransType="1" Name="Tea" Category="Drinks" Quantity="1"/></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="-3" TransType="3" OrderType="" GuestTable="T14"/></Transaction>)")}},
        {"a passed station's bump count after a midnight purge: an order before midnight bumped after it, with the "
         "statistics of every station off, then an order that passes the station by",
         [] {
             // Order 1 arrives five hours into the script and is bumped ten hours later, after
             // midnight. The purge goes by an order's start, so the row is old enough to go even
             // though the bump happened today. Order 2 then passes the station by, and the bump
             // count shown there still has to be the one that follows from the purged table.
             KitchenPlan plan = Plan({1, 0, 0}, -1, 2, -1, 0, false, 2, -1);
             plan.statisticsForAll = false;
             return plan;
         }(),
         {Wait(18000),
          Document(R"(<Transaction><Order ID="1" TransType="1"><Item ID="1" TransType="1" Name="Steak" )"
                   R"(Category="Grill" Quantity="1"/></Order></Transaction>)"),
          Wait(18000),
          Wait(18000),
          Key(0, 0, CmdBump),
          Key(0, 0, CmdDialogYes),
          Document(R"(<Transaction><Order ID="2" TransType="1"><Item ID="1" TransType="1" Name="Cake" )"
                   R"(Category="Dessert" Quantity="1"/></Order></Transaction>)")}},
        {"a document that passes by a two-user station whose first user's panels are a line high, their footers on "
         "the grid's lines",
         LineHighPanels(true),
         {Document(R"(<Transaction><Order ID="1" TransType="1" OrderType="To Go"/></Transaction>)"),
          Document(R"(<Transaction><Order ID="3" TransType="1"><Item ID="4" TransType="1" Name="Steak" )"
                   R"(Category="Grill" Quantity="1"/></Order></Transaction>)")}},
        {"an order's timer on a grid line of a two-user station whose first user's panels are a line high, minutes "
         "later at a document that passes the station by",
         LineHighPanels(false),
         {Document(R"(<Transaction><Order ID="1" TransType="1" OrderType="To Go"/></Transaction>)"),
          Wait(150),
          Document(R"(<Transaction><Order ID="3" TransType="1"><Item ID="4" TransType="1" Name="Steak" )"
                   R"(Category="Grill" Quantity="1"/></Order></Transaction>)")}},
        {"the summary opened by a two-user station's second user without the focus, after documents that passed "
         "the station by",
         [] {
             // The day's only key is CmdSummary for user 1 of station 1, so no earlier key has
             // given that user the focus. The documents before it arrive both directly and over
             // TCP, with quantities of 120, -2 and 0 and the types 7 and 4, and the summary opens
             // on whatever they left behind.
             KitchenPlan plan = Plan({0, 1}, -1, 2, -1, 0, false, 1, 0);
             plan.panelFormat = 22;
             plan.printTime = 0;
             plan.printSelection = 1;
             return plan;
         }(),
         {Document(R"(<Transaction><Order TransType="1" OrderType="RUSH" GuestTable="T17" Destination="Patio" UserInfo="Guest 3" OrderStatus=""><ID>3</ID><Item ID="4" TransType="1" Name="Tea" Category="Drinks" Quantity="1"/><Item ID="2" TransType="1" Name="Burger" Category="Grill" Quantity="120"/><Item ID="1" TransType="1" Name="Soup" Category="Kitchen" Quantity="2"/></Order></Transaction>)"),
          OverTcp(R"(<Transaction><Order ID="6" OrderType="Rush" GuestTable="T3" Destination="" UserInfo="Guest 3"><TransType>1</TransType><Item TransType="1" Name="Cola" Category="Drinks" Quantity="-2"/></Order></Transaction>)"),
          OverTcp(R"(<Transaction><Order ID="6" TransType="7" OrderType="Dine In" GuestTable="T12"><Item ID="4" Name="Burger" Category="Grill" Quantity="0"><TransType>1</TransType><Condiment ID="2" TransType="1" Name="No onion 1"/></Item></Order></Transaction>)"),
          Document(R"(<Transaction><Order ID="6" TransType="4" OrderType="Rush" ServerName="Server 1" Destination="Patio" UserInfo="Guest 4" Parked="1"><OrderMessages Count="3" S0="Allergy 2" S1="Allergy 2"><S2>Allergy 0</S2></OrderMessages></Order></Transaction>)"),
          Key(1, 1, CmdSummary)}},
        {"a just started item still blinking when its station stopped showing preparation, minutes later at a "
         "document that passes the station by",
         Plan({0, 0}, -1, 2, CPreparationSetting::ColourWaiting, 0, false, 2, -1),
         {Document(R"(<Transaction><Order ID="1" TransType="1"><Item ID="1" TransType="1" Name="Salad" )"
                   R"(Category="Sides" Quantity="1" KDSStation="1"/></Order></Transaction>)"),
          ChangeSystem(Plan({0, 0}, -1, 2, -1, 0, false, 2, -1)),
          SaveStation(0, Plan({0, 0}, -1, 2, -1, 0, false, 2, -1)),
          Wait(30),
          Document(R"(<Transaction><Order ID="2" TransType="1"><Item ID="1" TransType="1" Name="Steak" )"
                   R"(Category="Grill" Quantity="1" KDSStation="0"/></Order></Transaction>)")}},
        {"an order whose preparation started a moment after the clock, which a draw had moved on, hours later at "
         "documents that pass its two-user station by",
         [] {
             // The wait is 46800 seconds, thirteen hours, against an autoBumpMinutes of 2, so
             // anything timed from the start of preparation has long run past its limits. The two
             // documents after it delete orders 00042 and 6, which this day never sent. No station
             // holds them, so the comparison is about what the station shows at that late time and
             // not about a change to its orders.
             KitchenPlan plan = Plan({1, 0}, -1, 1, CPreparationSetting::ColourWaiting, 2, true, 2, -1);
             plan.beepRushOnly = true;
             plan.sideSummary = true;
             plan.summaryMethod = 0;
             plan.sortBy = 1;
             plan.sortDescending = 0;
             plan.panelFormat = 11;
             plan.stationStatistics = 1;
             return plan;
         }(),
         {Document(R"(<Transaction><Order ID="4" TransType="1" OrderType="Rush" ServerName="Server 2" GuestTable="T5" Destination="" PosTerminal="1" UserInfo="Guest 2"/></Transaction>)"),
          Document(R"(<Transaction ID="1" TransType="1" OrderType="Dine In" ServerName="Server 2" GuestTable="T2" Destination="Patio" PosTerminal="1" UserInfo="Guest 0"><OrderMessages Count="2" S0="Allergy 2"><S1>Allergy 2</S1></OrderMessages></Transaction>)"),
          Document(R"(<Transaction><Order ID="2" TransType="1" OrderType="RUSH" GuestTable="T1" Destination="Patio" PosTerminal="1" UserInfo="Guest 2"><CatDelay><Category Name="Grill" Delay="1"/></CatDelay><Item ID="2" TransType="1" Name="Salad" Category="Sides" Quantity="-2"><Color BG="84" FG="159"/></Item><Item ID="4" TransType="1" Name="Steak" Category="Grill" Quantity="0"/></Order></Transaction>)"),
          Wait(46800),
          Document(R"(<Transaction><Order ID="00042" TransType="2"/></Transaction>)"),
          Document(R"(<Transaction><Order ID="6" TransType="2" GuestTable="T6"/></Transaction>)")}},
    };
    for (const NamedDay& day : days) {
        SCOPED_TRACE(day.name);
        // The braces build the script from copies of the day's plan and steps, so the table stays
        // as it is and the result for one day does not depend on a script changed by another.
        const std::string difference = Compare({day.plan, day.steps});
        // An expectation and not an assertion, so that the days after a differing one still run.
        // The text of the difference is the failure message, and the trace above adds the day's
        // name to it.
        EXPECT_TRUE(difference.empty()) << difference;
    }
}

namespace {

// A generated day: the seed's bytes make the kitchen and its steps.
class GeneratedDay : public OrderPathDifferentialTest, public testing::WithParamInterface<int> {};

// Steps of one generated day: long enough for IDs to be used again, orders
// to be held and released, bumped and recalled, short enough that a day
// under the sanitizers stays well inside the test's time limit.
constexpr int kStepsPerDay = 75;

} // namespace

// The parameter is the seed, so each generated day is a test of its own and can be picked out by a
// filter. It uses the same comparison as the named days and differs only in where the script comes
// from.
TEST_P(GeneratedDay, PassingStationsByShowsStoresAndWritesTheSame)
{
    // The seed and the number of steps together decide the day. To see a failing day again, keep
    // both: a different kStepsPerDay gives the same seed a different script. The seeds are
    // positive, so the cast to unsigned keeps their value.
    const std::string difference = Compare(OrderPathScript::FromSeed(unsigned(GetParam()), kStepsPerDay));
    EXPECT_TRUE(difference.empty()) << difference;
}

// The upper end of Range is not included, so these are the seeds 1 to 40: forty days of 75 steps,
// 3000 steps in all. Raising the second number adds days and leaves the existing ones unchanged.
INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedDay, testing::Range(1, 41));

// Looks at the status texts directly instead of comparing two kitchens, so it can say that both
// users of a station show the same count after an automatic bump. It uses only the kitchen that
// passes stations by, as the document at the end is not for the station under test.
TEST_F(OrderPathDifferentialTest, AnAutomaticBumpReachesTheOtherUsersCountAtTheNextOrderThatPassesTheStationBy)
{
    KitchenPlan plan;
    plan.userModes = {1, 0};
    // One minute is the shortest whole limit above zero; the clock step below is 120 seconds,
    // twice that, so the order is clearly overdue at the next draw.
    plan.autoBumpMinutes = 1;
    COrderPathKitchen kitchen(QDir(path()).filePath(QStringLiteral("kitchen")), plan, true);
    // User mode 1 at station 0 makes this cast valid; for a one-user station it would throw
    // std::bad_cast. The reference points into the kitchen and is good only while the kitchen
    // lives.
    auto& station = dynamic_cast<CTwoUserMode&>(kitchen.Mode(0));
    // Reads the text from the user's status bar anew at each call, so the same call before and
    // after a step shows what the step changed. The user is 0 or 1.
    const auto count = [&](int user) {
        return station.GetUser(user).GetView().GetStatusBar().GetBumpedText().toStdString();
    };
    kitchen.Document(R"(<Transaction><Order ID="1" TransType="1"><Item ID="1" TransType="1" Name="Steak" )"
                     R"(Category="Grill" Quantity="1"/></Order></Transaction>)");
    // Draws once before the clock moves, so that the text kept next belongs to a station that has
    // already shown the order, still unbumped.
    kitchen.DrawAll();
    const std::string before = count(0);
    // Both clocks move by the same 120 seconds. The wall clock and the steady clock have to stay
    // in step, since orders are timed and draws are spaced by the kitchen's time. No key is sent,
    // so the draw that follows is what carries out the bump.
    kitchen.SetTime(kitchen.Time().addSecs(120), kitchen.SteadyTime() + std::chrono::seconds(120));
    kitchen.DrawAll();
    // This has to hold before the last check means anything: if no bump had happened, both users
    // would still show their starting text and the final comparison would pass without testing the
    // count. An assertion therefore ends the test here.
    ASSERT_NE(count(0), before) << "the order was bumped by the clock";
    // Dessert goes to the last station only.
    kitchen.Document(R"(<Transaction><Order ID="2" TransType="1"><Item ID="1" TransType="1" Name="Cake" )"
                     R"(Category="Dessert" Quantity="1"/></Order></Transaction>)");
    // Nothing is drawn between the dessert order and this line, so the document itself must have
    // brought the second user's count up to date, even though its item went to the other station.
    EXPECT_EQ(count(1), count(0));
}
