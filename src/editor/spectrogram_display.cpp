/*
 * Draws the cut or erase window's spectrogram. The chosen channels are taken from the recording
 * and resampled into the tone analysis signal, which is analysed on a frequency grid built from
 * the rpm range. The magnitude image is drawn, and in erase mode the peak trace over it, before
 * title, limits and labels are set. The returned struct keeps the analysis data that the editors
 * use after the user has finished.
 */
#include "editor/spectrogram_display.h"

#include <cmath>
#include <string>

#include "evaluation/wav2v.h"
#include "runtime/dispatch/error.h"
#include "runtime/graphics/operations.h"
#include "runtime/graphics/window.h"
#include "runtime/value/eigen.h"
#include "signal/imagesc.h"
#include "signal/title.h"
#include "signal/xlabel.h"
#include "signal/ylabel.h"

namespace editor {

Eigen::Ref<const Eigen::MatrixXd> channels_of(const Eigen::Ref<const Eigen::MatrixXd>& Y,
                                              const std::vector<int>& ch,
                                              Eigen::MatrixXd& storage) {
    // side_by_side stays true only when each ch[k] equals ch[0] + k, as in {2,3,4}; {3,2} or {1,3}
    // are copied. Every channel is checked before any view is returned.
    bool side_by_side = true;
    for (std::size_t k = 0; k < ch.size(); ++k) {
        if (ch[k] < 1 || ch[k] > Y.cols())
            rt::error("The recording has no channel " + std::to_string(ch[k]) + ".");
        side_by_side = side_by_side && ch[k] == ch[0] + static_cast<int>(k);
    }
    // An empty ch skips the view and returns storage with zero columns.
    if (side_by_side && !ch.empty())
        return Y.middleCols(ch[0] - 1, static_cast<Eigen::Index>(ch.size()));
    storage.resize(Y.rows(), static_cast<Eigen::Index>(ch.size()));
    for (std::size_t k = 0; k < ch.size(); ++k)
        storage.col(static_cast<Eigen::Index>(k)) = Y.col(ch[k] - 1);
    return storage;
}

ShownSpectrogram show_spectrogram(rt::Handle ax, const EditorTexts& st, bool erase,
                                  const Eigen::Ref<const Eigen::MatrixXd>& Y, double FS,
                                  const std::vector<int>& ch, double L, double mr, double Mr) {
    using evaluation::kToneRate;
    ShownSpectrogram s;
    Eigen::MatrixXd storage;
    s.signal = evaluation::toneSignal(channels_of(Y, ch, storage), FS);
    const Eigen::VectorXd freq = evaluation::toneGrid(mr, Mr, L, erase ? 1500 : 300);
    std::optional<double> noverlap;
    // A tenth of the tone analysis' overlap keeps long recordings at few slices.
    if (!erase)
        noverlap = std::floor(kToneRate / 10 * 4 * 0.9 / 10 /
                              evaluation::toneOverlapDivisor(s.signal.size()));
    const evaluation::ToneSpectrum spec = evaluation::toneSpectrum(s.signal, freq, noverlap);
    s.F = spec.F;
    s.t = spec.t;
    // Hz times 60/L gives rpm: with L 2, a 50 Hz peak gives 1500 rpm.
    s.peakRpm = spec.track * 60 / L;

    const Eigen::VectorXd rpm = spec.F * 60 / L;
    const rt::Value T = rt::fromMatrix(s.t.transpose());
    // The image takes the slice centres along x and the rpm grid along y, with linear magnitudes.
    sig::imagesc({T, rt::fromMatrix(rpm.transpose()),
                  rt::fromMatrix(Eigen::MatrixXd(spec.B.cwiseAbs())), rt::Value("EraseMode"),
                  rt::Value("none"), rt::Value("Tag"), rt::Value("SpectrumI")});
    if (erase)
        rt::plot({T, rt::fromMatrix(s.peakRpm.transpose()), rt::Value("k"), rt::Value("EraseMode"),
                  rt::Value("none"), rt::Value("Tag"), rt::Value("SpectrumP"), rt::Value("Parent"),
                  rt::Value(ax)});
    sig::title(rt::Value(erase ? st.titera : st.titcut));
    // The limits run from the first to the last slice centre and across the ends of the rpm grid;
    // YDir normal puts low engine speed at the bottom.
    rt::setProps(rt::Value(ax), {{"YDir", "normal"},
                                 {"XLim", {s.t(0), s.t(s.t.size() - 1)}},
                                 {"YLim", {rpm(0), rpm(rpm.size() - 1)}},
                                 {"Position", {0.17, 0.22, 0.775, 0.705}},
                                 {"Box", "on"}});
    sig::xlabel(rt::Value("[s]"));
    sig::ylabel(rt::Value("[RPM]"));
    return s;
}

}  // namespace editor
