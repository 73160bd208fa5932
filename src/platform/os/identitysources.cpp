/*
 * Formats adapter addresses, and picks the identity sources in use: those installed in s_sources
 * when set, otherwise one system instance created on first call and shared.
 */
#include "platform/os/identitysources.h"

#include "platform/os/seam.h"

#include <QByteArray>

namespace machineidentity {
namespace {
Seam<std::shared_ptr<const IdentitySources>> s_sources;
} // namespace

QString FormatAdapterAddress(const QByteArray& bytes)
{
    if (bytes.size() < 6)
        return {};
    // For example, bytes 00 1a 2b 3c 4d 5e 7f give "00-1A-2B-3C-4D-5E"; any bytes after the sixth
    // are dropped.
    return QString::fromLatin1(bytes.first(6).toHex('-').toUpper());
}

std::shared_ptr<const IdentitySources> CurrentSources()
{
    if (auto installed = s_sources.get())
        return installed;
    static const auto system = std::make_shared<SystemIdentitySources>();
    return system;
}

void SetSources(std::shared_ptr<const IdentitySources> sources)
{
    s_sources.set(std::move(sources));
}

} // namespace machineidentity
