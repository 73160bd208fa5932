#pragma once

#include <QByteArray>

namespace appserver {

// The Debian package the maker's server offers Linux clients for a new
// version: a valid package "velkora" of version `version` (the number the
// login reports) that holds no files, made here like the demo set-up program.
QByteArray DemoDebianPackage(int version);

} // namespace appserver
