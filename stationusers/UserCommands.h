#pragma once

class CBackupDB;
class CKDSUser;
class CTicketPrinter;
class CVX7100;

// One user as a key command reaches it, with what the command passes on.
struct CommandTarget {
    CKDSUser& user;
    CVX7100* device;
    CTicketPrinter* printer;
    CBackupDB* db;
    int station;
    bool confirmPark;
    bool picturesEnabled;
};

// The commands that both user modes execute alike on the user they pick;
// false for a number this table does not answer (the modes answer those
// themselves, or nothing happens).
bool ExecuteUserCommand(const CommandTarget& target, int command);
