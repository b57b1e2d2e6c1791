#pragma once

// The character set a receipt printer is sent. The raw values are the ESC/POS code-table
// numbers: 18 is code page 852 (Latin-2); plain ASCII needs no table of its own.
enum class QKReceiptEncoding : int {
    ASCII = 0,
    Latin2 = 18,
};
