// The evaluation's own messages reach the user in the error dialog of the calculate button:
// they come in the build's language.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "evaluation/channel_table.h"
#include "evaluation/curves.h"
#include "evaluation/wav2v.h"
#include "support/shell_test_support.h"
#include "support/test_helpers.h"

namespace {

using evaluation::RunSeries;

// Gives n evenly spaced times from 0 to dt*(n-1), so neighbours lie dt apart; steps(50, 0.05) runs
// 0, 0.05, …, 2.45.
Eigen::RowVectorXd steps(Eigen::Index n, double dt) {
    return Eigen::RowVectorXd::LinSpaced(n, 0, dt * double(n - 1));
}

// Vehicle parameters for the call to curves in the first case, which must fail on its sample count
// rather than on the physics.
evaluation::Physics road() {
    evaluation::Physics p;
    p.m = 200, p.cw = 0.5, p.A = 0.75, p.fro = 0.015, p.u = 1.325, p.fl = 1, p.J = 1, p.ur = 1;
    return p;
}

// Each case runs its failing call twice, once under the German table and once under the French,
// and compares the thrown text exactly; `what` only labels a failing expectation.
TEST(EvaluationMessages, ComeInTheGermanAndTheFrenchBuild) {
    struct Case {
        const char* what;
        std::function<void()> fails;
        std::string de, fr;
    };
    const Case cases[] = {
        {"too few samples",
         [] {
             // Three series of only two samples each, which the message calls too few for an
             // evaluation.
             evaluation::curves(RunSeries{steps(2, 0.05), steps(2, 1), steps(2, 50)}, road());
         },
         "Der Lauf hat zu wenige Messwerte für eine Auswertung.",
         "L'essai compte trop peu de points de mesure pour être évalué."},
        {"no low-pass", [] { evaluation::lowpass_cutoff(-1, steps(50, 0.05)); },
         "Der Tiefpassfilter lässt sich nicht entwerfen: Die Zeiten des Laufs steigen nicht an "
         "oder die Filterlänge ist nicht größer als null.",
         "Impossible de concevoir le filtre passe-bas : les temps de l'essai ne sont pas "
         "croissants ou la longueur du filtre n'est pas positive."},
        {"channel pair",
         [] {
             evaluation::ChannelParams p;
             // Channel 5 is offered with a two-column signal matrix, and the message quotes the
             // pair back as (1, 5).
             p.sig_ch1 = 1, p.sig_ch2 = 5;
             evaluation::channel_table(Eigen::MatrixXd::Zero(100, 2), 8820, p, shell::text_table(),
                                       {});
         },
         "Diese Kanalwahl bieten die Kanallisten nicht an: (1, 5)",
         "Les listes des canaux ne proposent pas ce choix de canaux : (1, 5)"},
        {"equal rpm limits", [] { evaluation::toneGrid(3000, 3000, 1, 1500); },
         "Minimale und maximale Drehzahl müssen sich unterscheiden.",
         "Les régimes minimum et maximum doivent être différents."},
        {"rpm limit not finite",
         [] { evaluation::toneGrid(500, std::numeric_limits<double>::infinity(), 3, 1500); },
         "Die Drehzahlgrenzen und die Signale pro Umdrehung müssen endliche Zahlen sein.",
         "Les régimes minimum et maximum et le nombre de signaux par tour doivent être des "
         "nombres finis."},
    };
    for (const Case& c : cases) {
        // The table active at the moment of the call decides the language of the message the call
        // throws.
        shell_test::use_table(shell::german_table());
        EXPECT_EQ(testsupport::errorOf(c.fails), c.de) << c.what;
        shell_test::use_table(shell::french_table());
        EXPECT_EQ(testsupport::errorOf(c.fails), c.fr) << c.what;
    }
    // Leaves the German table in use again rather than the French one the last case set.
    shell_test::use_table(shell::german_table());
}

}  // namespace
