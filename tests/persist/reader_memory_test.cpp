// The project readers under a memory limit: a file that is no project, or one too short for what
// it counts, costs no memory in proportion to its size; a file larger than memory allows is
// refused with the reader's message and leaves the document as it was. Large files are sparse
// (no disk is written for them) and the limit keeps every allocation far below their size.
//
// The limit is this test program's own operator new: while a MemoryLimit lives, a request that
// would take the bytes allocated since it began past its cap throws std::bad_alloc, as an
// exhausted heap does, and the largest single request is recorded.
#include "textproject_testing.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>

namespace {

std::atomic<bool> limited{false};
std::atomic<int64_t> taken{0};
std::atomic<std::size_t> cap{0}, largest{0};

void *allocate(std::size_t n) {
    if (limited.load(std::memory_order_relaxed)) {
        std::size_t seen = largest.load();
        while (n > seen && !largest.compare_exchange_weak(seen, n)) {
        }
        if (taken.load() + int64_t(n) > int64_t(cap.load())) return nullptr;
    }
    void *p = std::malloc(n ? n : 1);
    if (p && limited.load(std::memory_order_relaxed)) taken += int64_t(malloc_usable_size(p));
    return p;
}
void release(void *p) {
    if (!p) return;
    if (limited.load(std::memory_order_relaxed)) taken -= int64_t(malloc_usable_size(p));
    std::free(p);
}

class MemoryLimit {
public:
    explicit MemoryLimit(std::size_t bytes) {
        taken = 0;
        largest = 0;
        cap = bytes;
        limited = true;
    }
    ~MemoryLimit() { limited = false; }
    MemoryLimit(const MemoryLimit &) = delete;
    MemoryLimit &operator=(const MemoryLimit &) = delete;
    static std::size_t Largest() { return largest.load(); }
};

constexpr std::size_t kMiB = std::size_t(1) << 20;
constexpr std::uintmax_t kSparseSize = std::uintmax_t(2) << 30; // 2 GiB, no disk block written

class ReaderMemoryTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        BuildRichDocument();
        BPath_Free();
        FileToSave(1);
        before = Document();
    }
    // A file of `size` bytes that begins with head and holds zeros after it.
    std::string Sparse(const char *name, const Bytes &head, std::uintmax_t size = kSparseSize) {
        WriteBytes(path(name), head);
        std::filesystem::resize_file(path(name), size);
        return path(name);
    }
    void ExpectUntouched() {
        EXPECT_TRUE(SameBytes(Document(), before));
        EXPECT_EQ(Changed, 1);
    }
    Bytes before;
};

TEST_F(ReaderMemoryTest, ProjectFilesAreCheckedBeforeTheyAreRead) {
    const Bytes header(before.begin(),
                       before.begin() + std::ptrdiff_t(kCountRegionOffset + kCountRegionSize));
    Bytes manyFaces = header;
    Put<int32_t>(manyFaces, kCountRegionOffset + 4, 2'000'000'000);
    struct Case {
        const char *what;
        Bytes head;
        const char *says;
    } cases[] = {
        {"no project header", Bytes(16, 'x'), "is not a project file"},
        {"more faces than the file holds", manyFaces, "ends inside its faces"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = Sparse("big.qrv", c.head);
        int32_t opened;
        {
            MemoryLimit limit(64 * kMiB);
            opened = DoOpen(file);
            EXPECT_LT(MemoryLimit::Largest(), kMiB);
        }
        EXPECT_EQ(opened, 0);
        EXPECT_NE(ProjectFile_LastError().find(c.says), std::string::npos) << ProjectFile_LastError();
        ExpectUntouched();
        // Merging reads the file the same way.
        {
            MemoryLimit limit(64 * kMiB);
            EXPECT_EQ(DoOpenMerge(file), 0);
            EXPECT_LT(MemoryLimit::Largest(), kMiB);
        }
        EXPECT_NE(ProjectFile_LastError().find(c.says), std::string::npos) << ProjectFile_LastError();
        ExpectUntouched();
    }
}

// A file whose header and counts are sound but which is larger than memory allows is refused for
// lack of memory, not read in part and not taken for damage.
TEST_F(ReaderMemoryTest, AProjectLargerThanMemoryIsRefusedWithTheDocumentKept) {
    const std::string file = Sparse("big.qrv", before);
    int32_t opened;
    {
        MemoryLimit limit(256 * kMiB);
        opened = DoOpen(file);
    }
    EXPECT_EQ(opened, 0);
    EXPECT_STREQ(LastAlertKey(), "Error3");
    EXPECT_NE(ProjectFile_LastError().find("not enough memory"), std::string::npos)
        << ProjectFile_LastError();
    ExpectUntouched();
}

TEST_F(ReaderMemoryTest, TextProjectsTakeMemoryOnlyInProportionToTheirSize) {
    // No text project: refused on its first line, the rest never read.
    const std::string zeros = Sparse("zeros.txt", Bytes(1, 0));
    {
        MemoryLimit limit(64 * kMiB);
        EXPECT_EQ(TEXT_Import(zeros), 0);
        EXPECT_LT(MemoryLimit::Largest(), kMiB);
    }
    EXPECT_NE(TEXT_LastError().find("line 1:"), std::string::npos) << TEXT_LastError();

    // Sixteen million line ends after a sound first line: read once, its lines never indexed.
    const std::size_t size = 16 * kMiB;
    std::string text = "QRVLvers\t29\r";
    text.resize(size, '\r');
    WriteText(path("ends.txt"), text);
    {
        MemoryLimit limit(2 * size + 8 * kMiB);
        EXPECT_EQ(TEXT_Import(path("ends.txt")), 0);
    }
    EXPECT_NE(TEXT_LastError().find("line 3:"), std::string::npos) << TEXT_LastError();

    // More than memory allows: refused for lack of memory.
    const std::string big = Sparse("big.txt", Bytes(text.begin(), text.begin() + 12));
    {
        MemoryLimit limit(64 * kMiB);
        EXPECT_EQ(TEXT_Import(big), 0);
    }
    EXPECT_NE(TEXT_LastError().find("not enough memory"), std::string::npos) << TEXT_LastError();
    ExpectUntouched();
}

} // namespace

// The allocation functions of this program, so that MemoryLimit sees every request.
void *operator new(std::size_t n) {
    if (void *p = allocate(n)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
    if (void *p = allocate(n)) return p;
    throw std::bad_alloc();
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
    return allocate(n);
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
    return allocate(n);
}
void operator delete(void *p) noexcept {
    release(p);
}
void operator delete[](void *p) noexcept {
    release(p);
}
void operator delete(void *p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    release(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept {
    release(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept {
    release(p);
}
