/*
 * Checks the password store through the code that uses it: the login and change dialogs, the user
 * manager, the hash functions and the command that sets an initial password. Each test works on a
 * users.json in its own temporary folder. Dialogs are filled in and OnOK() is called directly,
 * without showing them; the verdict is the dialog's result, the recorded messages and the value
 * then found in the store. One test starts the real program to check its standard input, output
 * and file.
 */
#include "TempDirTest.h"

#include "ScriptedPrompts.h"
#include "WritesFail.h"
#include "WaitLimit.h"
#include "app/system/DlgChgPwd.h"
#include "app/system/DlgLogin.h"
#include "app/system/InitialPassword.h"
#include "app/system/PasswordHash.h"
#include "app/system/UsersManager.h"
#include "app/system/UsersStore.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTextStream>

#include <QDir>

#include <sys/stat.h>

namespace {

// Holds capitals, so that its lower-case form is a different password in the letter case check.
const QString kInitial = QStringLiteral("Kitchen-Start-17");

class UsersTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Points the store into the temporary folder, so that no test reads or changes the users
        // of the account it runs under.
        UsersStore::SetLocation(path(QStringLiteral("config/users.json")));
    }
    void TearDown() override
    {
        // The location is shared by the whole process; left set, it would name a folder that is
        // deleted with this fixture.
        UsersStore::SetLocation(QString());
        TempDirTest::TearDown();
    }

    void provisionInitial()
    {
        // Runs the command in this process with strings as its streams; the line break ends the
        // password as Enter would.
        QString input = kInitial + u'\n';
        QString output;
        QString errors;
        QTextStream in(&input);
        QTextStream out(&output);
        QTextStream err(&errors);
        ASSERT_EQ(SetInitialPasswordCommand(in, out, err), 0) << errors.toStdString();
    }
    static void storeUsers(const QMap<QString, QString>& users)
    {
        // Only the users are filled in; everything else in the content keeps its initial state.
        UsersStore::Content content;
        content.users = users;
        ASSERT_TRUE(UsersStore::Write(content));
    }
    static QString storedValue(const QString& name = QStringLiteral("admin"))
    {
        // Gives an empty string both for a store that cannot be read and for an unknown user.
        return UsersStore::Read().value_or(UsersStore::Content{}).users.value(name);
    }

    // OK in the login dialog with the password; whether it let the user in.
    bool login(const QString& password)
    {
        // A new dialog for each try, so the outcome depends on the store alone. The store must
        // already hold a password, since otherwise the dialog would ask for a first one.
        CDlgLogin dialog;
        EXPECT_FALSE(dialog.IsFirstPassword());
        ModalText(dialog, CDlgLogin::kPasswordId, password);
        dialog.OnOK();
        // A refused OK leaves the result at its initial Rejected, so it reads as false.
        return dialog.result() == QDialog::Accepted;
    }
    bool changePassword(const QString& oldPassword, const QString& newPassword, const QString& confirmation)
    {
        CDlgChgPwd dialog;
        ModalText(dialog, CDlgChgPwd::kOldId, oldPassword);
        ModalText(dialog, CDlgChgPwd::kNewId, newPassword);
        ModalText(dialog, CDlgChgPwd::kConfirmId, confirmation);
        dialog.OnOK();
        return dialog.result() == QDialog::Accepted;
    }
    static void ModalText(QWidget& dialog, int id, const QString& text)
    {
        auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(text);
    }

    ScriptedPrompts prompts;
    ScopedPrompts installed{prompts};
};

int fileMode(const QString& path)
{
    struct stat status {};
    // The mask drops the file type bits: 0100600 for a plain file becomes 0600. A failed stat
    // gives -1, which matches no expected mode.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

TEST_F(UsersTest, EmptyStoreWithoutInitialPasswordAsksForANewOne)
{
    CDlgLogin dialog;
    ASSERT_TRUE(dialog.IsFirstPassword());
    struct Case {
        const char* name;
        QString password;
        QString confirmation;
        bool accepted;
    };
    const Case cases[] = {
        {"differing", "first-Pass", "first-pasS", false},
        {"empty", "", "", false},
        {"matching", "first-Pass", "first-Pass", true},
    };
    // The same dialog serves all cases, because a refusal must leave it open for another try. Two
    // empty fields match each other but are refused with the same message, hence two messages for
    // three tries.
    for (const Case& c : cases) {
        ModalText(dialog, CDlgLogin::kPasswordId, c.password);
        ModalText(dialog, CDlgLogin::kConfirmId, c.confirmation);
        dialog.OnOK();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.name;
    }
    EXPECT_EQ(prompts.texts(), QStringList(2, "Please input new password again."));
    EXPECT_TRUE(PasswordHash::IsProtected(storedValue()));
    EXPECT_FALSE(CUsersManager().CheckUser("admin", ""));
    EXPECT_TRUE(login("first-Pass"));
}

TEST_F(UsersTest, NoPasswordIsBuiltIn)
{
    // Nothing has been stored at this point, so even an empty password must be refused.
    for (const QString& guess : {QString(), QStringLiteral("admin"), QStringLiteral("password")})
        EXPECT_FALSE(CUsersManager().CheckUser("admin", guess)) << guess.toStdString();
}

TEST_F(UsersTest, InitialPasswordUntilTheFirstChange)
{
    provisionInitial();
    EXPECT_TRUE(login(kInitial));
    EXPECT_FALSE(login(kInitial.toLower())) << "letter case counts";
    EXPECT_FALSE(login("wrong"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << "a wrong password gives no message";

    // The initial password serves as the old one here; after the change only the new password
    // opens the login.
    ASSERT_TRUE(changePassword(kInitial, "Second-Pass", "Second-Pass"));
    EXPECT_FALSE(login(kInitial));
    EXPECT_TRUE(login("Second-Pass"));
    const QString stored = storedValue();
    EXPECT_TRUE(PasswordHash::IsProtected(stored));
    EXPECT_FALSE(stored.contains("Second-Pass"));
    EXPECT_LE(stored.size(), 127);
}

TEST_F(UsersTest, PlainValueOfAnOlderStoreIsStoredProtectedOnLogin)
{
    storeUsers({{"admin", "Older-Plain"}});
    // The first try differs only in letter case and must leave the plain value untouched. The
    // second matches and replaces it with a protected one, so the third goes through the hash
    // comparison.
    EXPECT_FALSE(login("older-plain"));
    EXPECT_EQ(storedValue(), "Older-Plain") << "a failed login changes nothing";
    EXPECT_TRUE(login("Older-Plain"));
    EXPECT_TRUE(PasswordHash::IsProtected(storedValue()));
    EXPECT_TRUE(login("Older-Plain"));
}

TEST_F(UsersTest, OtherUsersEndTheInitialPassword)
{
    provisionInitial();
    // The store now lists a user but no admin, and that alone must make the initial password
    // useless. User names are compared with letter case too.
    storeUsers({{"cook", PasswordHash::Protect("Cook-Pass")}});
    EXPECT_FALSE(login(kInitial));
    EXPECT_TRUE(CUsersManager().CheckUser("cook", "Cook-Pass"));
    EXPECT_FALSE(CUsersManager().CheckUser("Cook", "Cook-Pass"));
}

TEST_F(UsersTest, ChangePasswordMessages)
{
    storeUsers({{"admin", PasswordHash::Protect("Current-1")}});
    struct Case {
        const char* name;
        QString oldPassword;
        QString newPassword;
        QString confirmation;
        QString message;
    };
    // Differing texts are reported before the old password is looked at.
    const Case cases[] = {
        {"differing, old wrong", "wrong", "New-1", "New-2", "Please input new password again."},
        {"differing, old right", "Current-1", "New-1", "new-1", "Please input new password again."},
        {"old wrong", "current-1", "New-1", "New-1", "Original password wrong!"},
        // An empty password would leave the login unchecked.
        {"empty new, old right", "Current-1", "", "", "The new password must not be empty."},
    };
    for (const Case& c : cases) {
        ScriptedPrompts own;
        ScopedPrompts scoped(own);
        EXPECT_FALSE(changePassword(c.oldPassword, c.newPassword, c.confirmation)) << c.name;
        ASSERT_EQ(own.asked().size(), 1) << c.name;
        EXPECT_EQ(own.asked()[0].text, c.message) << c.name;
        EXPECT_EQ(own.asked()[0].caption, "Information") << c.name;
    }
    // After four refusals the old password must still be the valid one.
    EXPECT_TRUE(login("Current-1"));
    EXPECT_FALSE(login(""));
}

TEST_F(UsersTest, UnwritableStoreKeepsTheOldPassword)
{
    storeUsers({{"admin", PasswordHash::Protect("Current-1")}});
    // Salting makes each protected value different, so an equal string afterwards proves that the
    // value was not written anew, even for the same password.
    const QString before = storedValue();
    {
        // The limit holds for the whole process, so the block ends it before the checks below,
        // whose failure reports may themselves go to a file.
        WritesFail failing;
        EXPECT_FALSE(changePassword("Current-1", "New-1", "New-1"));
    }
    EXPECT_EQ(prompts.texts(), QStringList{"Can not change the password!"});
    EXPECT_EQ(storedValue(), before);
    EXPECT_TRUE(login("Current-1"));
}

TEST_F(UsersTest, ProtectedValuesAreSaltedAndRefuseDamage)
{
    const QString first = PasswordHash::Protect("same");
    const QString second = PasswordHash::Protect("same");
    EXPECT_NE(first, second);
    EXPECT_TRUE(PasswordHash::Matches(first, "same"));
    EXPECT_TRUE(first.startsWith("$pbkdf2-sha256$100000$"));
    // The fields are divided by "$", and section('$', 3) keeps everything after the round count.
    // The damaged forms are a shortened value, one with an extra field, and two with round counts
    // of 0 and 999999999; the last would take about ten thousand times the work of the usual
    // 100000.
    for (const QString& damaged : {first.left(first.size() - 2), first + "$x",
                                   QStringLiteral("$pbkdf2-sha256$0$") + first.section('$', 3),
                                   QStringLiteral("$pbkdf2-sha256$999999999$") + first.section('$', 3)})
        EXPECT_FALSE(PasswordHash::Matches(damaged, "same")) << damaged.toStdString();
}

TEST_F(UsersTest, StoreFileIsPrivateAndUsersCanBeDeleted)
{
    CUsersManager users;
    ASSERT_TRUE(users.SetUser("admin", "A-1"));
    ASSERT_TRUE(users.SetUser("cook", "C-1"));
    EXPECT_EQ(fileMode(UsersStore::Location()), 0600);
    QStringList names;
    QStringList values;
    EXPECT_EQ(users.GetUsers(names, values), 2);
    EXPECT_EQ(names, (QStringList{"admin", "cook"}));
    EXPECT_TRUE(users.DeleteUser("cook"));
    // The user is already gone, so a second deletion reports failure.
    EXPECT_FALSE(users.DeleteUser("cook"));
    // Hidden files are listed too, so a temporary file left behind by one of the writes would be
    // noticed.
    EXPECT_EQ(QDir(path("config")).entryList(QDir::Files | QDir::Hidden), QStringList{"users.json"});
}

TEST_F(UsersTest, SetInitialPasswordFromStandardInput)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sends the program's store into the temporary folder. SetLocation() would not help here, as
    // it affects only the test's own process.
    environment.insert("XDG_CONFIG_HOME", path("xdg"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(RAILVIEW_PROGRAM, {"--set-initial-password"});
    ASSERT_TRUE(program.waitForStarted(kWaitLimitMs));
    program.write((kInitial + "\n").toUtf8());
    // Ends the program's input, so it cannot go on waiting for more after the first line.
    program.closeWriteChannel();
    ASSERT_TRUE(program.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // It says where it was stored, never what.
    const QString said = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(said.contains("initial password of \"admin\" was stored in " + path("xdg/Railview/users.json")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(kInitial));

    const QString store = path("xdg/Railview/users.json");
    EXPECT_EQ(fileMode(store), 0600);
    EXPECT_FALSE(readFile("xdg/Railview/users.json").contains(kInitial.toUtf8()));
    // From here the test reads the store that the program wrote; TearDown clears the location
    // again.
    UsersStore::SetLocation(store);
    EXPECT_TRUE(CUsersManager().CheckUser("admin", kInitial));
    EXPECT_FALSE(CUsersManager().NeedsFirstPassword());
}

TEST_F(UsersTest, SetInitialPasswordRefusesAnEmptyOne)
{
    // A line break alone is an empty password. The command must return 1, write only to the error
    // stream and create no store.
    QString input = "\n";
    QString output;
    QString errors;
    QTextStream in(&input);
    QTextStream out(&output);
    QTextStream err(&errors);
    EXPECT_EQ(SetInitialPasswordCommand(in, out, err), 1);
    EXPECT_TRUE(output.isEmpty());
    EXPECT_TRUE(errors.contains("no initial password"));
    EXPECT_FALSE(QFile::exists(UsersStore::Location()));
}
