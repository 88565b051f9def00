#include "platform/LocalTimeZone.h"

#include <cstdlib>
#include <ctime>

void PinLocalTimeZone()
{
    // The C library's own default zone, named; a TZ already set is the
    // user's choice and stays.
    if (std::getenv("TZ"))
        return;
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
}
