/*
 * Gives the base controller its own device type and reapplies fast printing after each SetUserMode
 * call, which may have replaced the mode.
 */
#include "stations/VX4200.h"

#include "stations/UserMode.h"
#include "stations/VX7Socket.h"

CVX4200::CVX4200(std::unique_ptr<CVX7Socket> link)
    : CVX7100(std::move(link))
{
    SetDeviceType(DeviceVX4200);
}

void CVX4200::SetUserMode(int userMode)
{
    CVX7100::SetUserMode(userMode);
    if (CUserMode* mode = GetUserMode())
        mode->SetPrinterFastMode(true);
}
