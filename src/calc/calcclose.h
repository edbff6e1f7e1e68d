// Cancel, close and scaling of a calculation.
//
// A running calculation reports to, and hears from, its user through a CalcMonitor: how far it
// has come, whether the user asked to stop, and what to do then (go on, keep the unfinished pass,
// discard it). The desktop program shows the progress window and asks with the caution alert
// "Message6" (ProgDlgCalcMonitor); the command line reports on a Progress (support/progress.h)
// and never stops. CalcEvent is the poll of the shots; CalcExit closes every calculation, normal
// or cancelled; SetGScale brings the model to the graphic scale for the calculation and back.
#pragma once

#include "support/progress.h"

#include <cstdint>
#include <string>

// Answers of CalcEvent.
inline constexpr int32_t kCalcGoOn = 0;
inline constexpr int32_t kCalcKeepPass = 1;    // stop and count the unfinished pass as done ("SafeRefl")
inline constexpr int32_t kCalcDiscardPass = 2; // stop and discard what the unfinished pass added (OK)

class CalcMonitor {
public:
    virtual ~CalcMonitor() = default;
    CalcMonitor() = default;
    CalcMonitor(const CalcMonitor &) = delete;
    CalcMonitor &operator=(const CalcMonitor &) = delete;

    // The fraction of the calculation done (0..1) and what it is doing (UTF-8).
    virtual void Report(double fraction, const std::string &stage) = 0;
    // True when the user asked to stop since the last call.
    virtual bool StopRequested() = 0;
    // What to do about it: kCalcGoOn, kCalcKeepPass or kCalcDiscardPass.
    virtual int32_t StopChoice() = 0;
    // The end of the calculation: shows the closing message (UTF-8; empty after a cancel), waiting
    // for the user when wait is set and the message is not empty.
    virtual void Close(const std::string &message, bool wait) = 0;
    // The end of a stage: shows the state reported last, however soon after the previous one.
    virtual void StageDone() {}
    // The start of a stage of the calculate command: the direct component (reflectionPass false)
    // or a reflection pass, which takes the share span of the whole from base on, with laterPasses
    // reflection passes to come after it.
    virtual void BeginStage(double base, double span, bool reflectionPass, int32_t laterPasses) {
        (void)base, (void)span, (void)reflectionPass, (void)laterPasses;
    }
};

// The time left of a calculation, from what its stages took so far. The stage that runs goes on at
// its own pace; each reflection pass still to come takes as long as the last pass measured. The
// first reflection pass of a run is no measure of the others: it works out what each re-emitter
// sees, which the passes after it keep. So the passes to come are measured from the second pass
// of the run on (the one that runs counts once it has done enough to be timed). While nothing
// tells what they take, or while the running stage has done too little to be timed, the time
// left is unknown (-1).
class CalcTimeLeft {
public:
    // A stage begins at now (seconds on any steady clock).
    void Begin(double now, bool reflectionPass, int32_t laterPasses);
    // The seconds left at now, when the running stage has done the fraction (0..1) of its work.
    double Seconds(double now, double fraction) const;

private:
    bool started_ = false;
    double stageStart_ = 0;
    bool pass_ = false;
    int32_t passesBegun_ = 0; // reflection passes begun in this run, the running one included
    int32_t later_ = 0;
    double lastPass_ = -1; // the seconds of the last pass measured; -1 none
};

// Reports on a Progress and asks nothing: a stop the progress asks for takes the given choice. The
// end of each stage is shown, and the closing message goes to the progress as its last line.
class ProgressCalcMonitor final : public CalcMonitor {
public:
    explicit ProgressCalcMonitor(Progress &progress, int32_t choice = kCalcDiscardPass)
        : progress_(progress), choice_(choice) {}
    void Report(double fraction, const std::string &stage) override;
    bool StopRequested() override { return progress_.cancelRequested(); }
    int32_t StopChoice() override { return choice_; }
    void Close(const std::string &message, bool) override { progress_.finish(message); }
    void StageDone() override { progress_.show(); }

private:
    Progress &progress_;
    int32_t choice_;
};

// The desktop's: the progress window titled with "Message22" (palettes hidden, menus disabled
// while it is open) and the caution alert "Message6" with OK (discard), "SafeRefl" (keep) and
// "No" (go on).
class ProgDlgCalcMonitor final : public CalcMonitor {
public:
    ProgDlgCalcMonitor();
    ~ProgDlgCalcMonitor() override;
    void Report(double fraction, const std::string &stage) override;
    bool StopRequested() override;
    int32_t StopChoice() override;
    void Close(const std::string &message, bool wait) override;
    // The stages give the time left that the window shows (CalcTimeLeft).
    void BeginStage(double base, double span, bool reflectionPass, int32_t laterPasses) override;

private:
    CalcTimeLeft timeLeft_;
    bool staged_ = false;
    double base_ = 0, span_ = 1;
    bool open_ = false;
    bool hidden_ = true; // palettes hidden and menus disabled, until Close
    int32_t shownSteps_ = 0;
};

// The monitor of the running calculation (one that never stops and shows nothing when none is
// set). CalcMonitorScope sets it for its lifetime.
CalcMonitor &CurrentCalcMonitor();
// The monitor that shows nothing and never stops (calculations run inside a longer task).
CalcMonitor &SilentCalcMonitor();
class CalcMonitorScope {
public:
    explicit CalcMonitorScope(CalcMonitor &monitor);
    ~CalcMonitorScope();
    CalcMonitorScope(const CalcMonitorScope &) = delete;
    CalcMonitorScope &operator=(const CalcMonitorScope &) = delete;

private:
    CalcMonitor *previous_;
};

// The poll of the shots: kCalcGoOn while the user has not asked to stop; otherwise the user's
// choice (StopChoice).
int32_t CalcEvent();

// Closes a calculation with the closing message text (UTF-8) and code: 0 a normal end, or a
// CalcEvent answer. kCalcKeepPass counts the unfinished pass as done (NReflex + 1, folded when
// TresholdOK is set, the document marked changed); kCalcDiscardPass discards it (RefillLux(-1)).
// After a cancel the model is scaled back (SetGScale(1 / GScale)). Then the monitor closes (waiting
// when ConfirmON is set and there is a message), the view is redrawn and recorded, and the
// occlusion boxes are freed. Returns 0.
int32_t CalcExit(const char *text, int32_t code);

// The graphic scale in force for calculations: GScale when it is a finite positive number, else 1.
float CalcScale();

// Multiplies the model by s: every world point, and the frame origins of luminaires, faces,
// objects, mini-faces and cameras (their axes stay; plane constants are recomputed). The faces'
// grid fields are kept and CalcGridScale takes the factor, so that every cell keeps its place in
// the result grids. Scaling back by the inverse of the factors applied since the last unscaled
// state restores the model exactly as it was. Nothing for s = 1, or s not a finite positive number.
void SetGScale(double s);
// True while the model is held at a scale other than its own.
bool ModelScaled();

// Forgets any scale (tests, new document): CalcGridScale 1, nothing held.
void CalcClose_Reset();
