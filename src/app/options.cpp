/*
 * Handles the options before any window exists. It applies the overrides and then checks the
 * deployment authority; either failing ends with code 2 and its reason on standard error. Then
 * --program-version or --machine-id prints and ends with 0; otherwise start-up continues.
 */
#include "app/options.h"

#include "login/machineinfo.h"
#include "server/deployment.h"

#include <cstdio>

std::optional<int> HandleCommandLine(const QStringList& arguments)
{
    QString error;
    // mid(1) drops the program name.
    if (!applyOverrides(arguments.mid(1), &error)) {
        std::fprintf(stderr, "velkora: %s\n", qPrintable(error));
        return 2;
    }
    if (!TrustDeploymentAuthority(&error)) {
        std::fprintf(stderr, "velkora: %s\n", qPrintable(error));
        return 2;
    }
    if (arguments.contains(QStringLiteral("--program-version"))) {
        std::printf("%d\n", kProgramVersion);
        std::fflush(stdout);
        return 0;
    }
    if (arguments.contains(QStringLiteral("--machine-id"))) {
        std::printf("%s\n", GetMachineId().toUtf8().constData());
        std::fflush(stdout);
        return 0;
    }
    return std::nullopt;
}
