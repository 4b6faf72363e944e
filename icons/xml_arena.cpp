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

// fill: the block is for a document that has filled one already, so it will be written
// through, and its pages are best made present at once.
void* TakeBlock(bool fill)
{
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.count > 0)
            return cache.blocks[--cache.count];
    }
    void* block = ::operator new(kBlockBytes);
    if (fill)
        platform::MakePresent(block, kBlockBytes);
    return block;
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
        if (static_cast<std::size_t>(m_end - m_next) < bytes)
            NewBlock();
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
    auto* block = static_cast<Block*>(TakeBlock(m_blocks != nullptr));
    block->next = m_blocks;
    block->shared = true;
    m_blocks = block;
    m_next = reinterpret_cast<char*>(block) + kHeader;
    m_end = reinterpret_cast<char*>(block) + kBlockBytes;
}

void CXmlArena::Release(std::size_t count)
{
    if (m_references.fetch_sub(count, std::memory_order_acq_rel) == count)
        delete this;
}
