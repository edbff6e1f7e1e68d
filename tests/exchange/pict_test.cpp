// Pictures: the PICT reader on small pictures of our own (version 1 and 2), its hostile-input
// bounds, the drawn extent (LimitsPICT) and the explode into elements (ExplodePICT).
#include "exchange/pict.h"

#include "../elementi/model_fixture.h"
#include "../elementi/objt_testing.h"
#include "../support/test_tempdir.h"

#include "exchange/pictexplode.h"
#include "photometry/digitise.h"

#include <fstream>

namespace {

// A version-1 picture builder: the frame, then opcodes of one byte.
struct Pict {
    std::vector<uint8_t> b;
    explicit Pict(Rect frame = {0, 0, 200, 100}) {
        w16(0);
        rect(frame);
        b.insert(b.end(), {0x11, 0x01});
    }
    void w8(int v) { b.push_back(static_cast<uint8_t>(v)); }
    void w16(int v) {
        w8(v >> 8);
        w8(v);
    }
    void pt(int h, int v) {
        w16(v);
        w16(h);
    }
    void rect(Rect r) { w16(r.top), w16(r.left), w16(r.bottom), w16(r.right); }
    Pict &line(int h0, int v0, int h1, int v1) {
        w8(0x20), pt(h0, v0), pt(h1, v1);
        return *this;
    }
    Pict &penSize(int v, int h) {
        w8(0x07), pt(h, v);
        return *this;
    }
    Pict &shape(int op, Rect r) {
        w8(op), rect(r);
        return *this;
    }
    Pict &poly(int op, const std::vector<std::pair<int, int>> &pts) {
        w8(op);
        w16(10 + 4 * static_cast<int>(pts.size()));
        rect(Rect{0, 0, 0, 0});
        for (auto [h, v] : pts)
            pt(h, v);
        return *this;
    }
    Pict &text(int h, int v, int size, const std::string &t) {
        w8(0x0D), w16(size);
        w8(0x28), pt(h, v), w8(static_cast<int>(t.size()));
        for (char c : t)
            w8(c);
        return *this;
    }
    std::vector<uint8_t> end() {
        w8(0xFF);
        return b;
    }
};

struct Recorder final : PictReceiver {
    std::vector<std::string> ops;
    void line(const PictPen &, Point a, Point b) override {
        ops.push_back("line " + std::to_string(a.h) + "," + std::to_string(a.v) + " " + std::to_string(b.h) +
                      "," + std::to_string(b.v));
    }
    void rect(const PictPen &, int verb, const Rect &) override {
        ops.push_back("rect " + std::to_string(verb));
    }
    void oval(const PictPen &, int verb, const Rect &) override {
        ops.push_back("oval " + std::to_string(verb));
    }
    void poly(const PictPen &, int verb, const std::vector<Point> &p) override {
        ops.push_back("poly " + std::to_string(verb) + " " + std::to_string(p.size()));
    }
    void text(const PictPen &pen, const std::string &t) override {
        ops.push_back("text " + t + " " + std::to_string(pen.textSize));
    }
};

TEST(PictTest, PlaysTheDrawingOperations) {
    const auto pic = Pict()
                         .line(10, 10, 50, 20)
                         .shape(0x30, {0, 0, 10, 10})
                         .shape(0x51, {0, 0, 10, 10})
                         .poly(0x70, {{0, 0}, {5, 0}, {5, 5}})
                         .text(1, 2, 12, "ab")
                         .end();
    Recorder r;
    std::string why;
    EXPECT_TRUE(PictPlay(pic.data(), pic.size(), r, &why)) << why;
    EXPECT_EQ(r.ops,
              (std::vector<std::string>{"line 10,10 50,20", "rect 0", "oval 1", "poly 0 3", "text ab 12"}));
}

TEST(PictTest, Version2OpcodesAreWordsAndAligned) {
    std::vector<uint8_t> b = {0, 0, 0, 0, 0, 0, 0, 200, 0, 100, 0x00, 0x11, 0x02, 0xFF, 0x0C, 0x00};
    b.insert(b.end(), 24, 0);
    b.insert(b.end(), {0x00, 0x20, 0, 10, 0, 10, 0, 20, 0, 50}); // line (h 10, v 10) to (h 50, v 20)
    b.insert(b.end(), {0x00, 0xA0, 0, 1});                       // a short comment
    b.insert(b.end(), {0x00, 0xFF});
    Recorder r;
    std::string why;
    EXPECT_TRUE(PictPlay(b.data(), b.size(), r, &why)) << why;
    EXPECT_EQ(r.ops, std::vector<std::string>{"line 10,10 50,20"});
}

TEST(PictTest, HostilePicturesStopSafely) {
    const auto good = Pict().line(10, 10, 50, 20).poly(0x70, {{0, 0}, {5, 0}, {5, 5}}).end();
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        Recorder r;
        std::string why;
        EXPECT_FALSE(PictPlay(good.data(), cut, r, &why)) << cut;
        EXPECT_FALSE(why.empty());
    }
    // A polygon claiming more bytes than there are; an opcode the reader does not play.
    Pict huge;
    huge.w8(0x70), huge.w16(0xFFFF);
    Recorder r;
    EXPECT_FALSE(PictPlay(huge.b.data(), huge.b.size(), r, nullptr));
    EXPECT_TRUE(r.ops.empty());
    Pict unknown;
    unknown.line(0, 0, 1, 1).w8(0x98); // a pixel map: not played
    EXPECT_FALSE(PictPlay(unknown.b.data(), unknown.b.size(), r, nullptr));
    EXPECT_EQ(r.ops.size(), 1u); // what came before was played
}

TEST(PictTest, LimitsCountLinesFramedRectanglesPolygonsAndTexts) {
    Rect out;
    EXPECT_EQ(LimitsPICT(Pict().line(10, 10, 50, 20).end(), &out, 5), 0);
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.top, 5);
    EXPECT_EQ(out.right, 55);
    EXPECT_EQ(out.bottom, 25);
    // Painted rectangles and ovals do not count.
    EXPECT_EQ(LimitsPICT(Pict().shape(0x31, {0, 0, 10, 10}).shape(0x50, {0, 0, 10, 10}).end(), &out, 2), 1);
    EXPECT_EQ(out.left, 3276 - 2);
    EXPECT_EQ(out.right, -3276 + 2);
    // A filled polygon counts, a filled rectangle does not.
    EXPECT_EQ(LimitsPICT(Pict().poly(0x74, {{1, 2}, {30, 40}}).shape(0x34, {0, 0, 100, 100}).end(), &out, 0),
              0);
    EXPECT_EQ(out.right, 30);
    EXPECT_EQ(out.bottom, 40);
    // A text of 12 points at (h 100, v 200): from the baseline up by its size.
    EXPECT_EQ(LimitsPICT(Pict().text(100, 200, 12, "abcdefg").end(), &out, 0), 0);
    EXPECT_EQ(out.left, 100);
    EXPECT_EQ(out.top, 188);
    EXPECT_EQ(out.bottom, 200);
    EXPECT_GT(out.right, 100);
    EXPECT_EQ(LimitsPICT({}, &out, 4), 0);
    EXPECT_EQ(out.right, 0);
}

class PictExplodeTest : public ModelTest {};

TEST_F(PictExplodeTest, ElementsOfEachShape) {
    const auto pic = Pict({0, 0, 200, 100})
                         .penSize(1, 2)
                         .line(0, 0, 100, 0)
                         .shape(0x30, {10, 10, 20, 30})
                         .shape(0x31, {10, 10, 20, 30}) // painted: nothing
                         .poly(0x71, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})
                         .poly(0x70, {{0, 50}, {10, 50}, {10, 60}, {0, 60}, {5, 70}})
                         .shape(0x50, {40, 40, 60, 80})
                         .end();
    const PictExplodeSummary s = ExplodePICT(pic);
    EXPECT_EQ(s.lines, 1);
    EXPECT_EQ(s.faces, 2);     // the framed rectangle and the closed polygon
    EXPECT_EQ(s.polylines, 2); // the open polygon and the oval
    ASSERT_EQ(NLin_, 1);
    EXPECT_EQ(Lin_[1].thick, 2); // a pen of (1, 2)
    // The frame's centre (h 50, v 100) at the origin, y upwards.
    EXPECT_TRUE(Near(P(Lin_[1].n0), Point3D{-50 * pict2qrvl, 100 * pict2qrvl, 0}, 1e-3f));
    EXPECT_EQ(Face[2].vertices[0], 5); // its last vertex repeats the first
}

TEST_F(PictExplodeTest, LongPolygonsAreSplitNotCut) {
    std::vector<std::pair<int, int>> ring;
    for (int k = 0; k < 120; ++k)
        ring.push_back({static_cast<int>(100 + 50 * std::cos(k * 0.05)),
                        static_cast<int>(100 + 50 * std::sin(k * 0.05))});
    ring.push_back(ring.front()); // closed
    const PictExplodeSummary s = ExplodePICT(Pict().poly(0x70, ring).end());
    EXPECT_EQ(s.split, 1);
    ASSERT_EQ(NPlin, 2);
    EXPECT_EQ(Plin[1].vertices[0] + Plin[2].vertices[0] - 1, 121);
    EXPECT_EQ(Plin[1].vertices[95], Plin[2].vertices[1]);
    EXPECT_EQ(Plin[2].vertices[Plin[2].vertices[0]], Plin[1].vertices[1]); // still closed
}

TEST_F(PictExplodeTest, LinesOnAPolylineSegmentGo) {
    const auto pic = Pict()
                         .poly(0x70, {{0, 0}, {100, 0}, {100, 100}})
                         .line(0, 0, 100, 0)     // forwards on the first segment
                         .line(100, 100, 100, 0) // backwards on the second
                         .line(0, 0, 100, 100)   // on none
                         .end();
    ExplodePICT(pic);
    EXPECT_EQ(NLin_, 1);
    EXPECT_EQ(NPlin, 1);
}

TEST_F(PictExplodeTest, PictFilesDropTheirHeader) {
    TestDir dir("pict");
    const auto pic = Pict().line(0, 0, 10, 10).end();
    const std::filesystem::path file = dir.path() / "drawing.pict";
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(kPictFileHeader, '\0');
        out.write(reinterpret_cast<const char *>(pic.data()), static_cast<std::streamsize>(pic.size()));
    }
    std::vector<uint8_t> read;
    ASSERT_TRUE(OpenPICTFile(file.string(), &read));
    EXPECT_EQ(read, pic);
    std::ofstream(dir.path() / "short.pict") << "tiny";
    EXPECT_FALSE(OpenPICTFile((dir.path() / "short.pict").string(), &read));
}

TEST(PictTest, TextsOfADrawnDiagramSetTheScale) {
    const struct {
        std::vector<std::string> texts;
        float scale;
        int32_t singles;
    } cases[] = {
        {{"1", "2", "0"}, 120.0f, 3},           // a text drawn a letter at a time
        {{"35,5"}, 35.5f, 0},                   // a whole text, decimal comma
        {{"12", "7"}, 72.0f, 1},                // a single letter takes its place by the count of letters
        {{"abc"}, 0.0f, 0},                     // no number
        {{"1e60"}, 0.0f, 0},                    // too large for a float: no scale, not infinity
        {{std::string(300, '9'), "1"}, 0.0f, 1} // at most 255 characters: 255 nines are too large
    };
    for (const auto &c : cases) {
        MyText_Start();
        for (const std::string &t : c.texts)
            MyText(t);
        EXPECT_FLOAT_EQ(photoScale, c.scale) << c.texts.front().substr(0, 8);
        EXPECT_EQ(MyTextNChar, c.singles);
    }
    Digitise_Reset();
}

} // namespace
