/*
 * Returns the version text fixed at build time by a macro.
 */
#include "platform/package_info.h"

QString BuiltInPackageInfo::version() { return QStringLiteral(FRETORA_VERSION_TEXT); }
