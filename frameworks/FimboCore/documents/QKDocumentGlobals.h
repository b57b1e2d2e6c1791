#pragma once

#include <QString>

// Extension of account folders ("<name>.fimboaccount"); compared exactly, never case-folded.
inline const QString QKAccountFilePathExtension = QStringLiteral("fimboaccount");

// File type of an account document.
inline const QString QKAccountUTIType = QStringLiteral("cz.fimbo.account");
