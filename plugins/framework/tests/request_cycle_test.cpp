// The one-request-at-a-time cycle: time-outs, polls and the loss of a unit.
#include <request_cycle.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using plugin::RequestCycle;

// A unit that never answers: what the cycle asks for over ms in 50 ms ticks.
struct Silent {
  RequestCycle cycle{2};
  std::string events;
  int lost = 0;
  void Poll() {
    events += "p";
    cycle.Sent();
    cycle.PollSent();
  }
  void Run(int ms, bool betweenRequests = false) {
    for (int t = 0; t < ms; t += 50) {
      const auto timedOut = [this] {
        events += "t";
        cycle.Finish();
        if (cycle.CountMiss()) ++lost;
      };
      if (betweenRequests) cycle.TickBetweenRequests(50, timedOut, [this] { Poll(); });
      else cycle.Tick(50, timedOut, [this] { Poll(); });
    }
  }
};

TEST(RequestCycle, UnansweredPollsTimeOutAndLoseTheUnitAfterTheLimit) {
  Silent unit;
  unit.cycle.PollIn(50);
  unit.Run(50);
  EXPECT_EQ(unit.events, "p");
  EXPECT_TRUE(unit.cycle.Pending());
  unit.Run(950);
  EXPECT_EQ(unit.events, "p");  // within its 1000 ms
  unit.Run(50);
  EXPECT_EQ(unit.events, "pt");
  EXPECT_FALSE(unit.cycle.Pending());
  // The time-out starts the poll timer, which runs on in the same tick.
  EXPECT_EQ(unit.cycle.PollTimer(), RequestCycle::kPollMs - 50);
  unit.Run(RequestCycle::kPollMs + RequestCycle::kResponseMs);
  EXPECT_EQ(unit.events, "ptpt");
  EXPECT_EQ(unit.lost, 1);  // the second miss in a row with a limit of two
  unit.Run(2 * (RequestCycle::kPollMs + RequestCycle::kResponseMs));
  EXPECT_EQ(unit.lost, 2);  // the count started again
}

TEST(RequestCycle, AnAnswerOrARequestThatIsNoPollCountsNoMiss) {
  RequestCycle cycle{2};
  cycle.Sent();
  cycle.PollSent();
  cycle.Finish();
  EXPECT_FALSE(cycle.CountMiss());  // first miss
  cycle.Answered();
  cycle.Sent();
  cycle.PollSent();
  cycle.Finish();
  EXPECT_FALSE(cycle.CountMiss());  // the answer started the count again
  cycle.Sent();  // a read, no poll
  cycle.Finish();
  EXPECT_FALSE(cycle.CountMiss());
  cycle.Sent();
  cycle.PollSent();
  cycle.ClearPoll();  // its reply came as another request's
  cycle.Finish();
  EXPECT_FALSE(cycle.CountMiss());
  cycle.Cancel();
  EXPECT_FALSE(cycle.Pending());
  EXPECT_EQ(cycle.PollTimer(), 0);
}

// A line that refuses every request: each poll counts as unanswered, and polling goes on every 3000 ms.
TEST(RequestCycle, PollsThatCannotGoOutLoseTheUnitAndPollingGoesOn) {
  RequestCycle cycle{2};
  int polls = 0, lost = 0;
  const auto run = [&](int ms) {
    for (int t = 0; t < ms; t += 50)
      cycle.Tick(50, [] {}, [&] {
        ++polls;
        if (cycle.PollNotSent()) ++lost;
      });
  };
  cycle.PollIn(50);
  run(50);
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(lost, 0);
  EXPECT_FALSE(cycle.Pending());
  EXPECT_EQ(cycle.PollTimer(), RequestCycle::kPollMs);
  run(RequestCycle::kPollMs);
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(lost, 1);
  run(2 * RequestCycle::kPollMs);
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(lost, 2);
}

TEST(RequestCycle, BetweenRequestsTheStoppedPollTimerPollsAtOnceAndWaitsWhilePending) {
  Silent unit;
  unit.Run(50, true);
  EXPECT_EQ(unit.events, "p");  // no poll timer running: a poll at once
  unit.Run(1000, true);
  EXPECT_EQ(unit.events, "pt");
  EXPECT_EQ(unit.cycle.PollTimer(), RequestCycle::kPollMs);  // it does not run in the tick of the time-out
  unit.Run(RequestCycle::kPollMs, true);
  EXPECT_EQ(unit.events, "ptp");
}

}  // namespace
