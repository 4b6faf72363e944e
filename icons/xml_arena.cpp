// Blocks of document trees and the cache they wait in between documents.
#include "icons/xml_arena.h"

#include <cstdint>
#include <mutex>
#include <new>

#include "platform/fresh_memory.h"

namespace {

constexpr std::size_t kAlign = CXmlArena::kAlign;
constexpr std::size_t kBlockBytes = CXmlArena::kBlockBytes;
// The blocks of about two large icon fonts read at the same time; more are freed.
constexpr std::size_t kMaxCachedBlocks = 64;
// References are taken from the shared count this many at a time.
constexpr std::size_t kPrepaid = 256;

constexpr std::size_t RoundUp(std::size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

// Plain data, ready before any constructor runs; the closer below frees the blocks when the
// program ends or the module is unloaded, and documents freed after that free their blocks
// at once.
struct BlockCache {
    std::mutex mutex;
    void* blocks[kMaxCachedBlocks] = {}; // each kBlockBytes
    std::size_t count = 0;
    bool closed = false;
};
BlockCache cache;

struct BlockCacheCloser {
    ~BlockCacheCloser()
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.closed = true;
        while (cache.count > 0)
            ::operator delete(cache.blocks[--cache.count]);
    }
} closer;

// A block from the cache, whose pages are present already (cached true), or a new one.
void* TakeBlock(bool& cached)
{
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.count > 0) {
            cached = true;
            return cache.blocks[--cache.count];
        }
    }
    cached = false;
    return ::operator new(kBlockBytes);
}

void GiveBlock(void* block)
{
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (!cache.closed && cache.count < kMaxCachedBlocks) {
            cache.blocks[cache.count++] = block;
            return;
        }
    }
    ::operator delete(block);
}

} // namespace

struct CXmlArena::Block {
    Block* next;
    bool shared; // a block of the cache's size, which goes back to it
};

namespace {
constexpr std::size_t kHeader = RoundUp(sizeof(CXmlArena::Block));
}

CXmlArena* CXmlArena::Create() { return new CXmlArena; }

CXmlArena::~CXmlArena()
{
    while (Block* block = m_blocks) {
        m_blocks = block->next;
        if (block->shared)
            GiveBlock(block);
        else
            ::operator delete(block);
    }
}

void* CXmlArena::AllocateSlowly(std::size_t bytes, bool takeReference)
{
    if (bytes > SIZE_MAX / 2)
        throw std::bad_alloc();
    bytes = RoundUp(bytes == 0 ? 1 : bytes);
    void* room;
    if (bytes > kOwnBlockFrom) {
        auto* block = static_cast<Block*>(::operator new(kHeader + bytes));
        block->next = m_blocks;
        block->shared = false;
        m_blocks = block; // the current block, further down the list, keeps its room
        room = reinterpret_cast<char*>(block) + kHeader;
    } else {
        if (static_cast<std::size_t>(m_blockEnd - m_next) < bytes)
            NewBlock();
        while (static_cast<std::size_t>(m_end - m_next) < bytes)
            Extend();
        room = m_next;
        m_next += bytes;
    }
    if (!takeReference)
        return room;
    if (m_prepaid == 0) {
        m_references.fetch_add(kPrepaid, std::memory_order_relaxed);
        m_prepaid = kPrepaid;
    }
    --m_prepaid;
    return room;
}

void CXmlArena::NewBlock()
{
    // Only the first step of a document's first block takes its pages one at a time, as
    // they are written: a small document needs no more, and one that goes beyond it fills
    // the steps after it.
    const bool first = m_blocks == nullptr;
    bool cached = false;
    auto* block = static_cast<Block*>(TakeBlock(cached));
    block->next = m_blocks;
    block->shared = true;
    m_blocks = block;
    m_fresh = !cached;
    m_next = reinterpret_cast<char*>(block) + kHeader;
    m_end = reinterpret_cast<char*>(block);
    m_blockEnd = m_end + kBlockBytes;
    if (first)
        m_end += kPresentStep;
    else
        Extend();
}

void CXmlArena::Extend()
{
    // Steps end on page bounds, so that no page is left between two of them.
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t bound = (reinterpret_cast<std::uintptr_t>(m_end) + kPresentStep) & ~(kPage - 1);
    char* end = bound < reinterpret_cast<std::uintptr_t>(m_blockEnd)
                    ? m_end + (bound - reinterpret_cast<std::uintptr_t>(m_end))
                    : m_blockEnd;
    if (m_fresh)
        platform::MakePresent(m_end, static_cast<std::size_t>(end - m_end));
    m_end = end;
}

void CXmlArena::Release(std::size_t count)
{
    if (m_references.fetch_sub(count, std::memory_order_acq_rel) == count)
        delete this;
}
