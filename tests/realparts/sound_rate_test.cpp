#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/real/sound_worker.h"
#include "platform/pace/pace_ladder.h"

namespace {

using platform::Opening;

// A server's answers to the opens asked of it, in turn: `refusals` refused whatever the rate
// (a server starting up), then every rate up to `highest`; the rates asked, in order.
struct Server {
  Server(int refusals_first, int highest_rate, bool none = false)
      : refusals(refusals_first), highest(highest_rate), missing(none) {}
  int refusals;
  int highest;
  bool missing;
  std::vector<int> asked;

  Opening Open(int rate) {
    asked.push_back(rate);
    if (missing) return Opening::kNoDevice;
    if (refusals > 0) {
      --refusals;
      return Opening::kRefused;
    }
    return rate <= highest ? Opening::kOpened : Opening::kRefused;
  }
};

int Opened(Server& server, int wanted) {
  return platform::OpenAtHighestRate(wanted, [&](int rate) { return server.Open(rate); });
}

TEST(OpenAtHighestRate, TheRateWantedWhereTheServerTakesIt) {
  Server server{0, 48000};
  EXPECT_EQ(Opened(server, 8000), 8000);
  EXPECT_EQ(server.asked, std::vector<int>{8000});
}

TEST(OpenAtHighestRate, AServerStartingUpDoesNotLowerTheRate) {
  for (const int refusals : {1, 2}) {
    Server server{refusals, 48000};
    EXPECT_EQ(Opened(server, 8000), 8000) << refusals << " refused";
  }
}

TEST(OpenAtHighestRate, ARateTheServerRefusesGivesTheHighestRungBelowIt) {
  const int top = platform::TopRung();
  Server server{0, top - 1};
  const int rate = Opened(server, top);
  EXPECT_EQ(rate, platform::SlowerPace(top));
  // The rate wanted asked again once the lower one was taken, then the lower one opened anew.
  ASSERT_GE(server.asked.size(), 3u);
  EXPECT_EQ(server.asked[server.asked.size() - 2], top);
  EXPECT_EQ(server.asked.back(), rate);
}

TEST(OpenAtHighestRate, NoneWithoutADeviceOrWhenEveryRungIsRefused) {
  Server missing{0, 48000, true};
  EXPECT_EQ(Opened(missing, 8000), 0);
  EXPECT_EQ(missing.asked.size(), 1u) << "no device is not asked again at another rate";
  Server refusing{0, 0};
  EXPECT_EQ(Opened(refusing, 8000), 0);
  EXPECT_EQ(refusing.asked.back(), platform::BottomRung());
}

}  // namespace
