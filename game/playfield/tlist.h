#pragma once
// The object list every play-field pass walks. Walking rules the game relies on:
// - the current element may remove itself;
// - elements appended during a pass are reached later in the same pass;
// - an element removed before its turn is not visited;
// - removing an element that is not (or no longer) in the list does nothing.
// Each element costs one node allocation when appended; a pass allocates nothing.

#include <memory>

template <class T>
class TList {
  struct Node {
    std::shared_ptr<T> value;
    std::shared_ptr<Node> next;
    Node* prev = nullptr;        // live nodes are owned forward only
    std::shared_ptr<Node> back;  // set on removal: the node that stood before it
    bool linked = false;
  };

 public:
  class iterator {
   public:
    iterator() = default;
    iterator(const TList* list, std::shared_ptr<Node> node) : list_(list), node_(std::move(node)) {}

    const std::shared_ptr<T>& operator*() const { return node_->value; }
    T* operator->() const { return node_->value.get(); }
    bool operator==(const iterator& other) const { return node_ == other.node_; }

    // The next element is found only after the current one's turn is over,
    // from the first live node behind it, so late appends are still seen.
    iterator& operator++() {
      Node* at = node_.get();
      while (at && !at->linked) at = at->back.get();
      node_ = at ? at->next : list_->head_;
      return *this;
    }

   private:
    const TList* list_ = nullptr;
    std::shared_ptr<Node> node_;
  };

  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() { Clear(); }

  iterator begin() const { return iterator(this, head_); }
  iterator end() const { return iterator(this, nullptr); }

  void AddLast(std::shared_ptr<T> value) {
    auto node = std::make_shared<Node>();
    node->value = std::move(value);
    node->linked = true;
    node->prev = tail_;
    if (tail_) {
      tail_->next = node;
    } else {
      head_ = node;
    }
    tail_ = node.get();
    ++count_;
  }

  // Removes the first node holding `value`. Returns false when it is not listed.
  bool Remove(const T* value) {
    for (Node* n = head_.get(); n; n = n->next.get()) {
      if (n->value.get() == value) {
        Unlink(n);
        return true;
      }
    }
    return false;
  }
  bool Remove(const std::shared_ptr<T>& value) { return Remove(value.get()); }

  void Clear() {
    while (head_) Unlink(head_.get());
  }

  int Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  bool Contains(const T* value) const {
    for (Node* n = head_.get(); n; n = n->next.get())
      if (n->value.get() == value) return true;
    return false;
  }

 private:
  // An unlinked node remembers the node before it, so that a walk standing on
  // it can find its way back into the list.
  void Unlink(Node* n) {
    const std::shared_ptr<Node> self = OwnerOf(n);  // n must outlive its relinking
    n->back = n->prev ? OwnerOf(n->prev) : nullptr;
    if (n->prev) {
      n->prev->next = n->next;
    } else {
      head_ = n->next;
    }
    if (n->next) {
      n->next->prev = n->prev;
    } else {
      tail_ = n->prev;
    }
    n->prev = nullptr;
    n->next = nullptr;
    n->linked = false;
    --count_;
  }

  std::shared_ptr<Node> OwnerOf(Node* n) const { return n->prev ? n->prev->next : head_; }

  std::shared_ptr<Node> head_;
  Node* tail_ = nullptr;
  int count_ = 0;
};
