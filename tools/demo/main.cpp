// The client with its demo driver: logs in, goes through the screens and
// writes a screenshot of each (see screenshots.h).
#include "app/client.h"
#include "screenshots.h"

int main(int argc, char** argv)
{
    return RunClient(argc, argv, ScheduleScreenshots);
}
