/*
 * Maps template tokens to tags, and layout tags to the position of their printer code. TicketTagOf
 * compares whole tokens exactly, letter case included, so callers pass the normalised form; what
 * matches no tag comes back as Other and is printed as literal text. LayoutCodeIndex then tells
 * layout tags, which have a code, from the rest.
 */
#include "screen/TicketTypes.h"

#include <array>
#include <utility>

namespace {

// Fixed tags in the order they are tried.
const std::array<std::pair<const char*, TicketTag>, 27> kNamedTags{{
    {"<CR>", TicketTag::LineEnd},
    {"<C>", TicketTag::Centre},
    {"<R>", TicketTag::Right},
    {"<B>", TicketTag::BoldOn},
    {"</B>", TicketTag::BoldOff},
    {"</I>", TicketTag::ItalicOff},
    {"</RED>", TicketTag::RedOff},
    {"<I>", TicketTag::ItalicOn},
    {"<PC>", TicketTag::PaperCut},
    {"<RED>", TicketTag::RedOn},
    {"<STATIONNUMBER>", TicketTag::StationNumber},
    {"<ORDERNUMBER>", TicketTag::OrderNumber},
    {"<ADDON>", TicketTag::Addon},
    {"<TABLENUMBER>", TicketTag::TableNumber},
    {"<ORDERTYPE>", TicketTag::OrderType},
    {"<EMPLOYEE>", TicketTag::Employee},
    {"<ORDERDESTINATION>", TicketTag::OrderDestination},
    {"<ORDERUSERDEFINED>", TicketTag::OrderUserDefined},
    {"<ORDERSTATUS>", TicketTag::OrderStatus},
    {"<ORDERTIME>", TicketTag::OrderTime},
    {"<ORDERTIME12H>", TicketTag::OrderTime12h},
    {"<QTY>", TicketTag::Qty},
    {"<VOID>", TicketTag::Void},
    {"<ITEMS>", TicketTag::Items},
    {"<CONDIMENTS>", TicketTag::Condiments},
    {"<DATE>", TicketTag::Date},
    {"<TIME>", TicketTag::Time},
}};

bool IsTabTag(const QString& t)
{
    // The shortest tab has four characters, such as "<T5>"; "<T>" is too short. The closing
    // bracket is not checked here.
    return t.size() > 3 && t[0] == QLatin1Char('<') && t[1] == QLatin1Char('T') && t[2].isDigit();
}

} // namespace

TicketTag TicketTagOf(const QString& t)
{
    // The tab test comes before the data tags, so "<T...>" with a digit
    // after the T is always a tab; "<TABLENUMBER>" and "<TIME>" are not.
    for (std::size_t i = 0; i < 3; ++i) {
        if (t == QLatin1String(kNamedTags[i].first))
            return kNamedTags[i].second;
    }
    if (IsTabTag(t))
        return TicketTag::Tab;
    // Continues at entry 3, where the first loop stopped, so the two bounds must change together.
    // A new table row also needs the array size raised, or the table does not compile.
    for (std::size_t i = 3; i < kNamedTags.size(); ++i) {
        if (t == QLatin1String(kNamedTags[i].first))
            return kNamedTags[i].second;
    }
    return TicketTag::Other;
}

int LayoutCodeIndex(TicketTag tag)
{
    // The numbers are positions in the list given to SetCodeTexts, so they must follow its order
    // and cannot be rearranged into on and off pairs. They run from 0 to 6, matching
    // kCodeTextCount.
    switch (tag) {
    case TicketTag::BoldOn: return 0;
    case TicketTag::BoldOff: return 1;
    case TicketTag::ItalicOff: return 2;
    case TicketTag::RedOff: return 3;
    case TicketTag::ItalicOn: return 4;
    case TicketTag::PaperCut: return 5;
    case TicketTag::RedOn: return 6;
    // RenderTag relies on the negative value to send a tag on to the order data.
    default: return -1;
    }
}
