/*
 * Fills the game's folder: one task per picture pair, while the calling thread makes the sheet,
 * the celebration and the sounds. All of them share one Output, so its write() must bear calls
 * from several threads at once.
 */
#include "content/spot/SpotContent.h"

#include <future>
#include <string>
#include <vector>

#include "common/GameCatalog.h"
#include "content/spot/SpotCelebration.h"
#include "content/spot/SpotPair.h"
#include "content/spot/SpotScene.h"
#include "content/spot/SpotSheet.h"
#include "content/spot/SpotSounds.h"
#include "content/toolkit/Output.h"

namespace {

const std::string kFolder = GameCatalog::folderOf("spot");

}  // namespace

void generateSpot(content::Output& out) {
    // The pairs are independent and the slowest part: draw them side by side.
    std::vector<std::future<void>> jobs;
    for (int n = 1; n <= content::SpotScene::kCount; ++n)
        jobs.push_back(std::async(std::launch::async, [&out, n] {
            content::SpotPair(content::SpotScene::design(n)).write(out, kFolder);
        }));
    content::SheetBuilder sheet(kFolder + "game_wrongpic_img");
    content::SpotSheet::addFrames(sheet);
    sheet.write(out);
    content::SpotCelebration::skeleton().write(out, kFolder + "ed_1");
    content::SpotSounds::write(out, kFolder);
    // get() rethrows what a task threw, so a pair that fails its checks ends the run with its
    // message.
    for (auto& job : jobs)
        job.get();
}
