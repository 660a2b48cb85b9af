#pragma once
// What CipherWindow's button does in each mode.
#include "app/program.h"

namespace cipher {

// Encrypts the current page's stored text into a file the user names; the page is not touched.
// The path written; empty when cancelled or when it failed (the user has been told why).
QString encryptCurrentPage(app::Program& p);

// Decrypts a file the user picks into a new page whose path is that file. The page stays
// encrypted: it is written back encrypted with the same algorithm and password.
void decryptFileToNewPage(app::Program& p);

} // namespace cipher
