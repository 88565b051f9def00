#pragma once

// The controller model of a station (setting DevTyp).
enum DeviceType {
    DeviceVX7100 = 0,
    DeviceKitchenTNode = 1, // driven as a VX7100
    DeviceVX4200 = 2,
};

// What a station does in the kitchen (setting StnFunc).
enum StationFunction {
    StationNormal = 0,
    // Receives every item and hears of the Normal stations' bumps.
    StationExpediter = 1,
};

// What a Normal station tells the Expediter stations.
enum PrepStationEvent {
    PrepOrderBumped = 0,
    PrepOrderRecalled = 1,
    PrepOrderParked = 2,
    PrepOrderUnparked = 3,
    PrepItemBumped = 4,
    PrepItemUnbumped = 5,
    PrepParkedOrderBumped = 6,
    PrepOrderRestored = 7,
};

// A user action that order mirroring repeats on the other stations.
enum MirrorAction {
    MirrorBumpOrder = 0,
    MirrorRecallOrder = 1,
    MirrorBumpItem = 2,
    MirrorParkOrder = 3,
    MirrorUnparkOrder = 4,
    MirrorRestoreOrder = 5,
    MirrorBumpParkedOrder = 6,
};

// The screen sizes of the controllers (0-5).
enum ScreenSize {
    Screen40x25 = 0,
    Screen64x25 = 1,
    Screen80x25 = 2,
    Screen106x31 = 3,
    Screen129x41 = 4,
    Screen169x51 = 5,
};
