// "Now" for everything that depends on the date.
#include "app/Clock.h"

namespace {

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}
