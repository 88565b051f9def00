// The users file: the bytes as "users.json", read as the login and the
// users dialog read it. A store that reads must write and read back the same.
#include "FuzzSupport.h"

#include "app/system/UsersStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::SetUpOnce();
    const QString path = FuzzSupport::WriteFile(QStringLiteral("users.json"), data, size);
    UsersStore::SetLocation(path);
    const std::optional<UsersStore::Content> read = UsersStore::Read();
    if (!read)
        return 0;
    if (!UsersStore::Write(*read))
        FuzzSupport::Fail("a users file that was read cannot be written");
    const std::optional<UsersStore::Content> again = UsersStore::Read();
    if (!again || again->users != read->users || again->initialPassword != read->initialPassword)
        FuzzSupport::Fail("a written users file reads back to other users");
    return 0;
}
