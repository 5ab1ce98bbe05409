// The Query Result dialog showing one result page whose value has 100,000 characters, against
// the same page with a value of 1,000: the dialog made, shown and its whole text laid out (every
// event the toolkit has pending processed), then closed. Values of words (a text column holding
// a long message), of one unbroken run of letters, and of one unbroken run of letters each with
// a combining accent (its places to wrap fall after the accents). Needs an X display
// (scripts/start-xvfb).
// Prints the ratios of the median rates.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "query_dialogs.h"
#include "ratio_reporter.h"
#include "vpx/ui/testing/wx_session.h"

namespace {

enum class Value { Words, Unbroken, Accented };

// A page as a test run makes it: the result message with the value in its placeholder, then the
// navigation message.
std::string Page(Value kind, int characters) {
    std::string value;
    value.reserve(characters);
    const std::string words = "the quick brown fox jumps over the lazy dog ";
    for (int i = 0; i < characters; ++i) {
        if (kind == Value::Accented) {
            value += i % 2 == 0 ? "e" : "\xCC\x81";  // U+0301 COMBINING ACUTE ACCENT
        } else {
            value += kind == Value::Words ? words[i % words.size()] : 'x';
        }
    }
    return "Your message: " + value + " Send 1 for menu ";
}

void ShowPage(benchmark::State& state, Value kind) {
    const std::string page = Page(kind, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto* dialog = new vpx::querybox::CQueryResultDlg(nullptr, page, false);
        dialog->Show();
        wxYield();  // paints it and lays out all of its text
        dialog->Destroy();
        wxTheApp->ProcessIdle();  // deletes it
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ShowWords(benchmark::State& state) {
    ShowPage(state, Value::Words);
}
BENCHMARK(BM_ShowWords)->Arg(1000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ShowUnbroken(benchmark::State& state) {
    ShowPage(state, Value::Unbroken);
}
BENCHMARK(BM_ShowUnbroken)->Arg(1000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ShowAccented(benchmark::State& state) {
    ShowPage(state, Value::Accented);
}
BENCHMARK(BM_ShowAccented)->Arg(1000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_result_page needs an X display (scripts/start-xvfb)\n");
        return 1;
    }
    vpx::ui::testing::WxSession wx;
    if (!wx.started()) {
        return 1;
    }
    return vpx::bench::RunWithRatios(
        argc, argv,
        {{"page of a 100,000-character value / of 1,000, words (time)",
          "BM_ShowWords/100000/real_time", "BM_ShowWords/1000/real_time", 10, true},
         {"page of a 100,000-character value / of 1,000, unbroken (time)",
          "BM_ShowUnbroken/100000/real_time", "BM_ShowUnbroken/1000/real_time", 10, true},
         {"page of a 100,000-character value / of 1,000, accented (time)",
          "BM_ShowAccented/100000/real_time", "BM_ShowAccented/1000/real_time", 10, true}});
}
