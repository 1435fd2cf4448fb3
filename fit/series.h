// The processing series: the processing of a template window made again, step
// by step and without any page, on windows the user chose. It stands beside
// the fit because its last step repeats the template's fit; the steps before
// are the procedures of processing/.
#pragma once
#include <vector>

namespace sorvan {

// Repeats the processing of window `templ` (G.SeriesTemplateWindow) on each
// window of `targets`, in that order: every target is reverted, takes the
// template's region, background and peak table (CopyFitSetup) and goes
// through the template's background, satellite removal, derivatives,
// negation, smoothing, scaling, window arithmetic and fit. Each target takes
// its fit from the one before it (the source). Esc during a fit ends the
// series; a target closed meanwhile is left alone and the others go on; a
// closed template ends it; a target off the source's energy grid ends it
// with message 7; a step that fails ends it and is reported once. The
// answer to the summary message the caller showed (MessageAnswer) decides
// whether the series runs and whether message 6 reports it finished.
// `arrangeWindows` tiles the windows first. The windows' redraws are shown a
// few times a second meanwhile.
void RunSeries(int templ, const std::vector<int>& targets, bool arrangeWindows);

}  // namespace sorvan
