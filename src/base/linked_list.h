// Range-for over records that are linked through a member.
#pragma once

namespace qor {

/// The records from `first` along the member `Next`. The successor is read before a record is
/// visited, so the loop may unlink or free the record at hand.
template <typename Node, Node* Node::*Next = &Node::next>
class LinkedList {
public:
    class Iterator {
    public:
        explicit Iterator(Node* node) : node_(node), next_(node ? node->*Next : nullptr) {}
        Node& operator*() const { return *node_; }
        Iterator& operator++() { return *this = Iterator(next_); }
        bool operator==(const Iterator& other) const { return node_ == other.node_; }

    private:
        Node* node_;
        Node* next_;
    };

    explicit LinkedList(Node* first) : first_(first) {}
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(nullptr); }

private:
    Node* first_;
};

/// Takes `node` out of the list that starts at `first`, if it is in it.
template <typename Node>
void removeFromList(Node*& first, const Node& node) {
    Node** link = &first;
    while (*link && *link != &node) link = &(*link)->next;
    if (*link) *link = node.next;
}

}  // namespace qor
