// The memory of one document's tree: its nodes and their attribute blocks are cut from large
// blocks, one after the other, and the blocks go back together when the document and every
// node taken from it are gone. Freed blocks wait in a small cache shared by all threads, so a
// parse on a new thread writes to memory the process already has instead of faulting in
// fresh pages.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

class CXmlArena {
public:
    // A new arena holding one reference, its owner's.
    static CXmlArena* Create();

    CXmlArena(const CXmlArena&) = delete;
    CXmlArena& operator=(const CXmlArena&) = delete;

    // Room for bytes, aligned for any type, taking one reference for it unless something
    // that holds one already (a node, for its attribute block) keeps the room alive. Only the
    // owner allocates, from one thread at a time.
    void* Allocate(std::size_t bytes, bool takeReference = true)
    {
        // Most requests fit the current block and a reference taken ahead.
        const std::size_t rounded = (bytes + kAlign - 1) & ~(kAlign - 1);
        if (bytes - 1 < kOwnBlockFrom && rounded <= static_cast<std::size_t>(m_end - m_next) &&
            (!takeReference || m_prepaid > 0)) {
            void* room = m_next;
            m_next += rounded;
            m_prepaid -= takeReference ? 1 : 0;
            return room;
        }
        return AllocateSlowly(bytes, takeReference);
    }
    // Keeps bytes (a file the tree points into) until the arena goes; once per arena.
    void Keep(std::unique_ptr<char[]> bytes) { m_kept = std::move(bytes); }
    // Drops count references; the last one gives the blocks back and deletes the arena.
    // Any thread may release.
    void Release(std::size_t count = 1);
    // The owner is done with the arena: its own reference goes, and so do the references it
    // took ahead for later allocations. What is still alive of it keeps it; room asked for
    // after this comes from the heap (see Retired).
    void Retire()
    {
        m_retired = true;
        Release(1 + m_prepaid);
    }
    // True once the owner is done: no one may allocate from it any more.
    bool Retired() const { return m_retired; }

    struct Block; // the header of each block

    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kBlockBytes = std::size_t(64) << 10;
    // A request above this gets a block of its own, so that the room left in the current
    // block is not wasted.
    static constexpr std::size_t kOwnBlockFrom = kBlockBytes / 4;
    // A new block's pages are made present this many bytes at a time, as it fills: in one
    // step each (a fault per page costs far more), and none that the tree does not reach.
    static constexpr std::size_t kPresentStep = std::size_t(16) << 10;

private:
    void* AllocateSlowly(std::size_t bytes, bool takeReference);
    CXmlArena() = default;
    ~CXmlArena();
    void NewBlock();
    // Makes the next step of the current block available.
    void Extend();

    std::atomic<std::size_t> m_references{1};
    std::size_t m_prepaid = 0; // references taken but not yet handed to an allocation
    bool m_retired = false;
    Block* m_blocks = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;      // of the room made available in the current block
    char* m_blockEnd = nullptr; // of the current block
    bool m_fresh = false;       // its pages came new from the system
    std::unique_ptr<char[]> m_kept;
};
