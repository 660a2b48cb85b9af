#pragma once
// What CipherWindow's button does in each mode.
#include "app/program.h"

namespace cipher {

// Encrypts the current page's stored text into a file the user names; the page is not touched.
void encryptCurrentPage(app::Program& p);

// Decrypts a file the user picks into a new page whose path is that file.
void decryptFileToNewPage(app::Program& p);

} // namespace cipher
