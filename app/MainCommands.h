#pragma once

// The commands of the main window: toolbar buttons, the "Sys Setting" menu
// and the tray menu.
enum MainCommand : int {
    CmdRun = 1888,
    CmdVxSetting = 1889,
    CmdVxMonitor = 1890,
    CmdStatistic = 1891,
    CmdSysSetting = 1892,
    CmdClearOrders = 1893,
    CmdVxTesting = 1894,
    CmdBumpBarKey = 1895,
    CmdExit = 1896,
    CmdAbout = 1897,
    CmdStop = 1898,
    CmdHideWindow = 32771,
    CmdShowWindow = 32772,
    CmdTrayExit = 32773,
    CmdSystemSetting = 32777,
    CmdChangePassword = 32778,
    CmdCompressDatabase = 32779,
};
