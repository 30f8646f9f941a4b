/*
 * Checks how the password is kept and the two dialogs that use it. PasswordStore writes an
 * Argon2id hash to the profile and checks typed text against it; SecretText carries the text on
 * the way. MayShowPrivateNotes asks for the password only if one is set, and ChangePasswordFlow
 * judges each OK press in its dialog until one is accepted or the user cancels. The flow tests
 * queue the user's answers in ScriptedPrivacyUi and then look at the store, the messages and the
 * dialog counts.
 */
#include "privacy/password_flows.h"
#include "privacy/password_store.h"
#include "privacy_fixture.h"

#include <gtest/gtest.h>

namespace brenmoor::test {
namespace {

// Decodes the literal as UTF-8, so that an accented letter of two bytes becomes one character.
SecretText Text(const char* text)
{
    return SecretText::fromText(QString::fromUtf8(text));
}

class PasswordStoreTest : public ::testing::Test {
protected:
    // Reads the profile directly instead of through the store, to see what was really written.
    QString stored() const { return profile.values.value(QStringLiteral("General Settings/HidePassword")); }

    MemoryProfile profile;
    // Built from profile, which therefore has to be declared before it.
    PasswordStore store{profile};
};

TEST_F(PasswordStoreTest, NoValueMeansNoPasswordAndNothingMatches)
{
    EXPECT_FALSE(store.HasPassword());
    // An empty text is no match for a missing password; callers have to ask HasPassword to tell
    // the two cases apart.
    EXPECT_FALSE(store.CheckPassword(Text("")));
    EXPECT_FALSE(store.CheckPassword(Text("secret")));
}

TEST_F(PasswordStoreTest, StoresAnArgon2idHashNeverThePassword)
{
    ASSERT_TRUE(store.SetPassword(Text("Sesame")));
    EXPECT_TRUE(store.HasPassword());
    EXPECT_TRUE(stored().startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(stored().contains(QStringLiteral("Sesame")));
    EXPECT_TRUE(PasswordStore::IsPasswordHash(stored()));

    // A right, a wrong, an empty and a differently cased text.
    EXPECT_TRUE(store.CheckPassword(Text("Sesame")));
    EXPECT_FALSE(store.CheckPassword(Text("sesame")));
    EXPECT_FALSE(store.CheckPassword(Text("")));
    // Spaces count: the typed text is not trimmed.
    EXPECT_FALSE(store.CheckPassword(Text("Sesame ")));

    // The same password hashes differently each time (a salt of its own).
    const QString first = stored();
    ASSERT_TRUE(store.SetPassword(Text("Sesame")));
    // Because of the salt, two stored values can't be compared to find out whether the passwords
    // are equal; CheckPassword has to do it.
    EXPECT_NE(stored(), first);
    EXPECT_TRUE(store.CheckPassword(Text("Sesame")));
}

TEST_F(PasswordStoreTest, OnlyTheFirstTwentyCharactersCount)
{
    // 25 characters; the edits hold 20, and later ones never counted.
    ASSERT_TRUE(store.SetPassword(Text("abcdefghijklmnopqrstUVWXY")));
    EXPECT_TRUE(store.CheckPassword(Text("abcdefghijklmnopqrst")));
    // Both texts are cut to the same 20 characters, so what follows them makes no difference. One
    // character fewer, as below, does.
    EXPECT_TRUE(store.CheckPassword(Text("abcdefghijklmnopqrstZZZZZ")));
    EXPECT_FALSE(store.CheckPassword(Text("abcdefghijklmnopqrs")));

    // Characters, not bytes: twenty accented letters are two bytes each in UTF-8.
    ASSERT_TRUE(store.SetPassword(Text("éééééééééééééééééééé")));
    EXPECT_TRUE(store.CheckPassword(Text("ééééééééééééééééééééxyz")));
    // A cut at 20 bytes would keep ten letters of either text and wrongly accept these nineteen.
    EXPECT_FALSE(store.CheckPassword(Text("ééééééééééééééééééé")));
}

TEST_F(PasswordStoreTest, EmptyTextRemovesThePassword)
{
    ASSERT_TRUE(store.SetPassword(Text("Sesame")));
    ASSERT_TRUE(store.SetPassword(Text("")));
    EXPECT_FALSE(store.HasPassword());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(store.CheckPassword(Text("Sesame")));
}

TEST_F(PasswordStoreTest, AForeignStoredValueIsAPasswordNoTextMatches)
{
    // For example the 20-character digest an older program kept there.
    for (const QString& foreign : {QStringLiteral("D!Kq#p)x>2_ab]c9Zz%&"), QStringLiteral("$argon2id$broken"),
                                   QStringLiteral("$argon2i$v=19$m=4096,t=3,p=1$c2FsdA$aGFzaA")}) {
        // Written past the store, since SetPassword would hash the text.
        profile.writeString(PasswordStore::kSection, PasswordStore::kKey, foreign);
        // An unreadable value still counts as a password, so damage to the profile does not open
        // the private notes.
        EXPECT_TRUE(store.HasPassword()) << foreign.toStdString();
        EXPECT_FALSE(store.CheckPassword(Text(""))) << foreign.toStdString();
        // Typing the stored value itself must fail too: it is never compared as plain text.
        EXPECT_FALSE(store.CheckPassword(SecretText::fromText(foreign))) << foreign.toStdString();
    }
}

TEST(SecretTextTest, TakeWipesTheSourceAndComparesExactly)
{
    QString typed = QStringLiteral("hunter2");
    // take empties the string it is given, so it needs a variable it may change, not a literal.
    SecretText secret = SecretText::take(typed);
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_EQ(secret.size(), 7u);
    EXPECT_TRUE(secret.sameText(Text("hunter2")));
    EXPECT_FALSE(secret.sameText(Text("hunter3")));
    EXPECT_FALSE(secret.sameText(Text("hunter")));
    EXPECT_TRUE(Text("").sameText(Text("")));

    SecretText moved = std::move(secret);
    // SecretText promises an empty source after a move, which C++ does not promise for moved
    // objects in general.
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_TRUE(moved.sameText(Text("hunter2")));
}

// --- Show Private Records and Change Password ---

class PasswordFlowsTest : public ::testing::Test {
protected:
    void setPassword(const char* text) { ASSERT_TRUE(store.SetPassword(Text(text))); }
    std::vector<QString> texts() const
    {
        std::vector<QString> all;
        for (const auto& shown : ui.shown)
            all.push_back(shown.text);
        return all;
    }

    ScriptedUi ui;
    MemoryProfile profile;
    PasswordStore store{profile};
    ScriptedPrivacyUi privacyUi;
    // Declared last because it is built from the store and both scripted interfaces above.
    ChangePasswordFlow change{store, ui, privacyUi};
};

TEST_F(PasswordFlowsTest, ShowingAsksOnlyWhenAPasswordIsSet)
{
    EXPECT_TRUE(MayShowPrivateNotes(store, ui, privacyUi));
    EXPECT_EQ(privacyUi.passwordDialogs, 0);

    setPassword("Sesame");
    privacyUi.passwords = {std::nullopt, QStringLiteral("wrong"), QStringLiteral("Sesame")};
    EXPECT_FALSE(MayShowPrivateNotes(store, ui, privacyUi)); // Cancel: nothing said
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(MayShowPrivateNotes(store, ui, privacyUi));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "Incorrect password !\nPrivate Notes not shown !");
    EXPECT_EQ(ui.shown[0].title, "Password Error");
    EXPECT_EQ(ui.shown[0].icon, Ui::Icon::Error);
    EXPECT_TRUE(MayShowPrivateNotes(store, ui, privacyUi));
    EXPECT_EQ(privacyUi.passwordDialogs, 3);
}

TEST_F(PasswordFlowsTest, SettingAFirstPasswordNeedsNoOldOne)
{
    // Each attempt holds the old, the new and the repeated text, in that order.
    privacyUi.attempts = {{"", "new one", "new one"}};
    change.Run();
    EXPECT_EQ(privacyUi.oldEditEnabled, std::vector<bool>{false});
    EXPECT_EQ(privacyUi.acceptedAttempts, 1);
    EXPECT_TRUE(store.CheckPassword(Text("new one")));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(PasswordFlowsTest, WrongOldOrMismatchedNewKeepsTheDialogOpen)
{
    setPassword("old");
    const QString before = store.ReadPasswordDigest();
    // Four OK presses in one dialog. The first two fail on the old password, an empty one
    // included, the third on the differing new texts; each refusal gives one message. The fourth
    // is accepted silently.
    privacyUi.attempts = {{"wrong", "a", "a"}, {"", "a", "a"}, {"old", "a", "b"}, {"old", "abc", "abc"}};
    change.Run();
    EXPECT_EQ(privacyUi.oldEditEnabled, std::vector<bool>{true});
    EXPECT_EQ(texts(), (std::vector<QString>{"Invalid Password !", "Invalid Password !",
                                             "New Password's don't match !"}));
    for (const auto& shown : ui.shown) {
        EXPECT_EQ(shown.title, "Brenmoor");
        EXPECT_EQ(shown.icon, Ui::Icon::Warning);
    }
    EXPECT_EQ(privacyUi.acceptedAttempts, 1);
    EXPECT_NE(store.ReadPasswordDigest(), before);
    EXPECT_TRUE(store.CheckPassword(Text("abc")));
}

TEST_F(PasswordFlowsTest, CancelChangesNothing)
{
    setPassword("old");
    const QString before = store.ReadPasswordDigest();
    // The queue is empty after the refused attempt, which the scripted dialog treats as Cancel.
    privacyUi.attempts = {{"wrong", "a", "a"}}; // then Cancel
    change.Run();
    EXPECT_EQ(privacyUi.acceptedAttempts, 0);
    EXPECT_EQ(store.ReadPasswordDigest(), before);
}

TEST_F(PasswordFlowsTest, AnEmptyNewPasswordAsksFirstAndThenRemovesIt)
{
    setPassword("old");
    // Cancel on the warning refuses the first press and keeps the dialog open, so the same attempt
    // is queued twice; Ok lets the second one through.
    ui.setNextAnswer(Ui::Answer::Cancel);
    ui.setNextAnswer(Ui::Answer::Ok);
    privacyUi.attempts = {{"old", "", ""}, {"old", "", ""}};
    change.Run();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text,
              "WARNING : If you do not use a password, others will be able to view your hidden "
              "records !\nProceed with no password ?\n");
    EXPECT_EQ(ui.shown[0].buttons, Ui::Buttons::OkCancel);
    EXPECT_EQ(privacyUi.acceptedAttempts, 1);
    EXPECT_FALSE(store.HasPassword());
    // The next show needs no dialog.
    EXPECT_TRUE(MayShowPrivateNotes(store, ui, privacyUi));
    // Counts only the dialog that asks before showing notes, not the Change Password dialog used
    // above.
    EXPECT_EQ(privacyUi.passwordDialogs, 0);
}

} // namespace
} // namespace brenmoor::test
