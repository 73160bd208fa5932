/*
 * Starts the client without a hook before start-up; its return value is the exit code.
 */
#include "app/client.h"

int main(int argc, char** argv)
{
    return RunClient(argc, argv);
}
