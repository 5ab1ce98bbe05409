// What the Add New User dialog does with the three values typed into it: the checks before an
// insert (names, uniqueness of the mobile number), the insert of the APP_USER row and the users
// reload signal. Each check and each insert opens and closes a connection of its own; the
// insert checks the number again in its own transaction, so that two designers adding one
// number at once add it once.
#pragma once

#include <string>

namespace vpx::admin {

// Longest texts the dialog's edits take.
inline constexpr std::size_t UserNameMaxChars = 50;
inline constexpr std::size_t MobileNoMaxChars = 21;

struct NewUser {
    std::string firstName;
    std::string lastName;
    std::string mobileNo;
};

// True when the user may be inserted; otherwise the first fault has been shown.
bool ValidateNewUser(const NewUser& user);
// In one transaction that first takes the lock on APP_USER (document::LockForUniqueCheck):
// checks that no stored user has the mobile number (letter case not counting; another designer
// may have added it since ValidateNewUser), inserts the APP_USER row (the values as parameters)
// and signals the server that users changed. Reports success after the commit. False after a
// number found stored (the not-unique message, nothing written) or a failure, which has been
// shown.
bool InsertUser(const NewUser& user);
// "&Add": ValidateNewUser then InsertUser. True when the user was added (the edits are then
// cleared for the next one); false leaves the typed values for correction.
bool AddNewUser(const NewUser& user);

}  // namespace vpx::admin
