// One 800 × 450 cover flow frame: the centre slide and six on each side,
// their prepared pictures cached; the animation steps every 30 ms.
#include "bench/support/runbenchmarks.h"
#include "qtextlib/imageinfo.h"
#include "qtextlib/pictureflow.h"
#include "qtextlib/pictureflowsoftwarerenderer.h"
#include "qtextlib/slideanimator.h"
#include "qtextlib/slidelayout.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int kSlides = 13;

QPixmap cover(int i)
{
    QPixmap picture(300, 300);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 300, 300);
    // Hues are 25 degrees apart, from 0 to 300 for the 13 slides, so no two covers look alike.
    gradient.setColorAt(0, QColor::fromHsv(i * 25 % 360, 200, 240));
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

// The renderer keeps pointers to the layout and the widget beside it, so a Scene must stay where
// it was built. Both are declared before the renderer and are therefore destroyed after it.
struct Scene
{
    Scene()
    {
        widget.resize(800, 450);
        // Integer arithmetic: 450 / 90 = 5, so the side is 450 - 220 = 230 pixels.
        const int side = 450 - 44 * (450 / 90);
        layout.slideWidth = layout.slideHeight = side;
        for (int i = 0; i < kSlides; ++i)
            layout.slides << new ImageInfo{cover(i), QStringLiteral("Station %1").arg(i), {}, false, i};
        // 13 / 2 = 6, which leaves slides 0 to 5 on the left and 7 to 12 on the right.
        layout.centerIndex = kSlides / 2;
        layout.computeOffsets();
        layout.resetSlides();
        renderer.state = &layout;
        renderer.widget = &widget;
        renderer.init();
        frame(); // prepares every picture
    }

    void frame()
    {
        // Nothing in the scene changes between measured frames, so each one is marked for drawing
        // by hand.
        renderer.dirty = true;
        renderer.updateBuffer();
    }

    QT_EXT::PictureFlow widget;
    SlideLayout layout;
    QT_EXT::PictureFlowSoftwareRenderer renderer;
};

void renderFrameAtRest(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.frame();
        benchmark::DoNotOptimize(scene.renderer.buffer().constBits());
    }
}

// Half way to the next slide: tilted centre, fading outer slides.
void renderFrameWhileMoving(benchmark::State& state)
{
    Scene scene;
    SlideAnimator animator;
    animator.layout = &scene.layout;
    animator.stop(scene.layout.centerIndex);
    animator.start(scene.layout.centerIndex + 1);
    // The animator moves only here, not in the measured loop, so each iteration draws the same
    // position between slides 6 and 7.
    for (int i = 0; i < 3; ++i)
        animator.update();
    scene.frame();
    for (auto _ : state) {
        scene.frame();
        benchmark::DoNotOptimize(scene.renderer.buffer().constBits());
    }
}

} // namespace

BENCHMARK(renderFrameAtRest)->Unit(benchmark::kMillisecond);
BENCHMARK(renderFrameWhileMoving)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
