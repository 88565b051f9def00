#pragma once

#include "stations/VX7100.h"

// The VX4200 controller: a VX7100 whose ticket printer always prints fast.
class CVX4200 : public CVX7100 {
public:
    explicit CVX4200(std::unique_ptr<CVX7Socket> link = nullptr);

    void SetUserMode(int userMode) override;
};
