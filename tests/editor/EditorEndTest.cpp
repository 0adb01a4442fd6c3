// SPDX-License-Identifier: MIT
#include "EditorEnd.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What happens on the way out, as the window, the unattended ends and the report do it.
enum Step {
    // The close box or a button: the user's save, after which the program may end.
    Close,
    // The same, but the user chooses to stay.
    Stay,
    // The user's save begins and the user is being asked.
    Ask,
    // The question is gone with no answer: the user stays.
    NoAnswer,
    // A signal, the session's end or the exit hook, whose save succeeds or fails.
    Signal,
    SignalFails,
    // A run-time error; the list is kept when the end says so.
    Error,
};

// Runs the steps and says, in order, which of them saved or kept the list.
std::string run(EditorEnd& end, const std::vector<Step>& steps)
{
    std::string saves;
    const auto note = [&saves](const char* what) {
        saves += saves.empty() ? what : std::string(" ") + what;
    };
    for (const Step step : steps) {
        switch (step) {
        case Close:
        case Stay:
            if (end.beginSave()) {
                note("close");
                end.finishSave(step == Close);
            }
            break;
        case Ask:
            if (end.beginSave())
                note("close");
            break;
        case NoAnswer:
            end.finishSave(false);
            break;
        case Signal:
        case SignalFails:
            if (end.endUnattended()) {
                note("signal");
                if (step == Signal)
                    end.unattendedSaveDone();
            }
            break;
        case Error:
            if (end.endOnError())
                note("kept");
            break;
        }
    }
    return saves;
}

TEST(EditorEndTest, EveryWayOutSavesTheListOnceAndEndsWithTheStatusOfThatSave)
{
    struct Row {
        const char* name;
        std::string saves;
        bool ended;
        int status;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"closed, then a signal", "close", true, 0, {Close, Signal}},
        {"the user stays, then closes", "close close", true, 0, {Stay, Close}},
        {"the user stays", "close", false, 0, {Stay}},
        {"asked", "close", false, 0, {Ask}},
        {"a second close while asked", "close", false, 0, {Ask, Close}},
        {"a signal while asked", "close signal", true, 0, {Ask, Signal, NoAnswer}},
        {"a failing signal while asked", "close signal", true, 1, {Ask, SignalFails, NoAnswer}},
        {"a signal, then the close box", "signal", true, 0, {Signal, Close}},
        {"a failed signal, then another", "signal", true, 1, {SignalFails, Signal}},
        {"an error", "kept", true, 1, {Error, Close, Signal}},
        {"an error while asked", "close kept", true, 1, {Ask, Error, NoAnswer}},
        {"an error after the close", "close", true, 1, {Close, Error}},
        {"an error after a signal", "signal", true, 1, {Signal, Error, Error}},
    };
    for (const Row& row : rows) {
        EditorEnd end;
        EXPECT_EQ(run(end, row.steps), row.saves) << row.name;
        EXPECT_EQ(end.hasEnded(), row.ended) << row.name;
        EXPECT_EQ(end.exitStatus(), row.status) << row.name;
    }
}

} // namespace
