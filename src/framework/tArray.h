#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// Describes an array: items, count, capacity and growth step. It does not own the items.
template <class T> struct tArrayInfo {
    T* Items = nullptr;
    int32_t Count = 0;
    int32_t Capacity = 0;
    int32_t Step = 0;

    T& operator[](int32_t i) { return Items[i]; }
    const T& operator[](int32_t i) const { return Items[i]; }
    T* begin() { return Items; }
    T* end() { return Items + Count; }
    const T* begin() const { return Items; }
    const T* end() const { return Items + Count; }
};

// A growable array that owns its items. A growth step of 0 never grows: what does not fit is dropped.
// Otherwise the capacity rises to the next multiple of the step above what is needed. Trivially
// copyable items are moved as raw bytes; other types are moved with their move constructors.
template <class T> class tArray : public tArrayInfo<T> {
public:
    explicit tArray(int32_t step = 20, int32_t capacity = 0) {
        this->Step = step;
        if (capacity > 0) {
            this->Items = Allocate(capacity);
            this->Capacity = capacity;
        }
    }
    ~tArray() {
        Destroy(0, this->Count);
        Release(this->Items);
    }
    tArray(const tArray& other) : tArray(other.Step, other.Count) {
        std::uninitialized_copy(other.begin(), other.end(), this->Items);
        this->Count = other.Count;
    }
    tArray& operator=(const tArray& other) {
        if (this != &other) {
            tArray copy(other);
            Swap(copy);
        }
        return *this;
    }
    tArray(tArray&& other) noexcept : tArray(other.Step) { Swap(other); }
    tArray& operator=(tArray&& other) noexcept {
        Swap(other);
        return *this;
    }

    // Opens q value-initialised items at p (p outside 0..Count means the end) and answers where they
    // start. With a growth step of 0, q is cut to the spare capacity.
    int32_t Insert(int32_t p, int32_t q) {
        if (p < 0 || p > this->Count) p = this->Count;
        if (q <= 0) return p;
        if (this->Count + q > this->Capacity) {
            if (this->Step == 0) {
                q = this->Capacity - this->Count;
                if (q <= 0) return p;
            } else {
                const int32_t step = this->Step < 0 ? -this->Step : this->Step;
                const int32_t need = this->Count + q - this->Capacity;
                const int32_t capacity = this->Capacity + (need + step - 1) / step * step;
                T* block = Allocate(capacity);
                MoveItems(this->Items, block, p);
                MoveItems(this->Items + p, block + p + q, this->Count - p);
                Release(this->Items);
                this->Items = block;
                this->Capacity = capacity;
                Construct(p, q);
                this->Count += q;
                return p;
            }
        }
        MoveUp(p, q);
        Construct(p, q);
        this->Count += q;
        return p;
    }

    // Appends v: spare capacity first, else the insert rule. False when a step-0 array is full.
    bool Append(T v) {
        if (this->Count < this->Capacity) {
            new (this->Items + this->Count) T(std::move(v));
            ++this->Count;
            return true;
        }
        const int32_t before = this->Count;
        const int32_t p = Insert(-1, 1);
        if (this->Count == before) return false;
        this->Items[p] = std::move(v);
        return true;
    }

    // Removes q items from p; out-of-range parts are ignored.
    void Delete(int32_t p, int32_t q = 1) {
        if (p < 0 || p >= this->Count || q <= 0) return;
        if (q > this->Count - p) q = this->Count - p;
        Destroy(p, q);
        MoveItems(this->Items + p + q, this->Items + p, this->Count - p - q);
        this->Count -= q;
    }

    void Clear() {
        Destroy(0, this->Count);
        this->Count = 0;
    }

    void Swap(tArray& other) noexcept {
        std::swap(this->Items, other.Items);
        std::swap(this->Count, other.Count);
        std::swap(this->Capacity, other.Capacity);
        std::swap(this->Step, other.Step);
    }

private:
    static T* Allocate(int32_t n) {
        return static_cast<T*>(
            ::operator new (sizeof(T) * static_cast<size_t>(n), std::align_val_t{alignof(T)}));
    }
    static void Release(T* p) {
        if (p) ::operator delete (p, std::align_val_t{alignof(T)});
    }
    // Moves n items from src into the raw storage at dst (the ranges may overlap when dst < src).
    static void MoveItems(T* src, T* dst, int32_t n) {
        if (n <= 0 || src == dst) return;
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(static_cast<void*>(dst), static_cast<const void*>(src), sizeof(T) * n);
        } else {
            for (int32_t i = 0; i < n; ++i) {
                new (dst + i) T(std::move(src[i]));
                src[i].~T();
            }
        }
    }
    // Moves the items from p on q places up, into spare capacity.
    void MoveUp(int32_t p, int32_t q) {
        const int32_t n = this->Count - p;
        if (n <= 0) return;
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(static_cast<void*>(this->Items + p + q), static_cast<const void*>(this->Items + p),
                         sizeof(T) * n);
        } else {
            for (int32_t i = this->Count - 1; i >= p; --i) {
                new (this->Items + i + q) T(std::move(this->Items[i]));
                this->Items[i].~T();
            }
        }
    }
    void Construct(int32_t p, int32_t q) {
        for (int32_t i = 0; i < q; ++i)
            new (this->Items + p + i) T();
    }
    void Destroy(int32_t p, int32_t q) {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (int32_t i = 0; i < q; ++i)
                this->Items[p + i].~T();
    }
};

// An array that can also search itself for a value (compared with ==).
template <class T> class tFindArray : public tArray<T> {
public:
    using tArray<T>::tArray;

    // The index of the first item equal to v, or -1.
    int32_t Find(const T& v) const {
        for (int32_t i = 0; i < this->Count; ++i)
            if (this->Items[i] == v) return i;
        return -1;
    }
};
